#include "apps/web/web_haptics.h"

#include <emscripten/emscripten.h>

#include <array>
#include <string_view>

// Vibration is quoted so that closure keeps the name. Before the player's first touch the
// browser would refuse it with a console message, so it is not asked then.
// clang-format off
EM_JS(void, fb_vibrate, (const int* pattern, int count), {
  var vibrate = navigator["vibrate"];
  if (typeof vibrate !== "function") return;
  var activation = navigator["userActivation"];
  if (activation && !activation["hasBeenActive"]) return;
  try {
    vibrate.call(navigator, Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  } catch (e) {
  }
});
// clang-format on

namespace fb::web {
namespace {

// Milliseconds on, off, on...: a tick for a screw, a tap for a part, a double pulse for a step.
struct Buzz {
  std::string_view effect;
  std::array<int, 3> pattern;
  int count;
};
constexpr std::array<Buzz, 3> kBuzzes = {{
    {"Nails Swipe", {12, 0, 0}, 1},
    {"AnyThing Place", {20, 0, 0}, 1},
    {"Task Complete", {30, 60, 40}, 3},
}};

}  // namespace

void buzzFor(const LogEntry& entry) {
  if (entry.kind != LogKind::Sound) return;
  for (const Buzz& buzz : kBuzzes)
    if (entry.text == buzz.effect) fb_vibrate(buzz.pattern.data(), buzz.count);
}

}  // namespace fb::web
