#pragma once
// What the application services report, so the log can show when the game quit or asked for
// a link.
#include <functional>
#include <string_view>

namespace fb {

enum class AppEvent {
  Quit,         // the game asked to quit
  Link,         // a link was accepted (and, on the desktop, handed to the opener)
  LinkRefused,  // a link failed the check, or the opener could not be started
};

using AppEventReport = std::function<void(AppEvent event, std::string_view detail)>;

}  // namespace fb
