#pragma once
// Application services of the web game. Links open in a new browser tab, only after they pass
// isAllowedLink; reachability is navigator.onLine; "screen always on" holds a screen wake lock
// where the browser has one; reduced motion is the page's prefers-reduced-motion. A page cannot
// close itself: quit is recorded for the front end, which stops the game and says so on the page.
#include "platform/services/app_service_events.h"
#include "platform/services/app_services.h"

namespace fb {

class WebAppServices : public AppServices {
 public:
  explicit WebAppServices(AppEventReport report = {}) : report_(std::move(report)) {}

  void quit() override;
  bool openLink(std::string_view url) override;
  bool internetReachable() override;
  void setScreenAlwaysOn(bool on) override;
  void setMultiTouch(bool enabled) override { multiTouch_ = enabled; }
  bool quitRequested() const override { return quitRequested_; }
  bool reducedMotion() const override;  // prefers-reduced-motion, asked each time

  bool multiTouch() const { return multiTouch_; }

 private:
  AppEventReport report_;
  bool multiTouch_ = true;
  bool quitRequested_ = false;
};

}  // namespace fb
