#pragma once
// Application services of the desktop game. Links go to the system's opener (xdg-open), started
// directly with the link as its only argument (no shell in between) and only after the link
// passed isAllowedLink. Reachability looks at the network interfaces and opens no connection.
// The window layer reads quitRequested(), screenAlwaysOn() and multiTouch().
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/services/app_service_events.h"
#include "platform/services/app_services.h"

namespace fb {

class DesktopAppServices : public AppServices {
 public:
  explicit DesktopAppServices(AppEventReport report = {}, std::string opener = "xdg-open");
  ~DesktopAppServices() override;
  DesktopAppServices(const DesktopAppServices&) = delete;
  DesktopAppServices& operator=(const DesktopAppServices&) = delete;

  void quit() override;
  bool openLink(std::string_view url) override;
  bool internetReachable() override;
  void setScreenAlwaysOn(bool on) override { screenAlwaysOn_ = on; }
  void setMultiTouch(bool enabled) override { multiTouch_ = enabled; }
  bool quitRequested() const override { return quitRequested_; }

  bool screenAlwaysOn() const { return screenAlwaysOn_; }
  bool multiTouch() const { return multiTouch_; }
  // Blocks until every opener started so far has exited (tests).
  void waitForOpeners();

 private:
  void reapFinishedOpeners();
  void report(AppEvent event, std::string_view detail) const;

  AppEventReport report_;
  std::string opener_;
  std::vector<pid_t> openers_;  // started and not yet reaped
  bool screenAlwaysOn_ = false;
  bool multiTouch_ = true;
  bool quitRequested_ = false;
};

}  // namespace fb
