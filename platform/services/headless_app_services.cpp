/*
 * Records instead of acting: quit sets a flag, and a link is filed as opened or refused, then
 * reported if a callback is set.
 */
#include "platform/services/headless_app_services.h"

#include "platform/services/link_check.h"

namespace fb {

void HeadlessAppServices::quit() {
  quitRequested_ = true;
  if (report_) report_(AppEvent::Quit, {});
}

bool HeadlessAppServices::openLink(std::string_view url) {
  bool allowed = isAllowedLink(url);
  (allowed ? openedLinks_ : refusedLinks_).emplace_back(url);
  if (report_) report_(allowed ? AppEvent::Link : AppEvent::LinkRefused, url);
  return allowed;
}

}  // namespace fb
