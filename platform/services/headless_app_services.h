#pragma once
// Application services for tests and the simulator: nothing leaves the process. Links are
// checked exactly as on the desktop but only recorded; reachability is whatever the test says.
#include <string>
#include <vector>

#include "platform/services/app_service_events.h"
#include "platform/services/app_services.h"

namespace fb {

class HeadlessAppServices : public AppServices {
 public:
  explicit HeadlessAppServices(AppEventReport report = {}) : report_(std::move(report)) {}

  void quit() override;
  bool openLink(std::string_view url) override;
  bool internetReachable() override { return reachable_; }
  void setScreenAlwaysOn(bool on) override { screenAlwaysOn_ = on; }
  void setMultiTouch(bool enabled) override { multiTouch_ = enabled; }
  bool quitRequested() const override { return quitRequested_; }

  void setInternetReachable(bool reachable) { reachable_ = reachable; }
  const std::vector<std::string>& openedLinks() const { return openedLinks_; }
  const std::vector<std::string>& refusedLinks() const { return refusedLinks_; }
  bool screenAlwaysOn() const { return screenAlwaysOn_; }
  bool multiTouch() const { return multiTouch_; }

 private:
  AppEventReport report_;
  std::vector<std::string> openedLinks_;
  std::vector<std::string> refusedLinks_;
  bool reachable_ = false;
  bool screenAlwaysOn_ = false;
  bool multiTouch_ = true;
  bool quitRequested_ = false;
};

}  // namespace fb
