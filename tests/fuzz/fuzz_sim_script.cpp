// Any bytes as a simulator script: parsed or refused with a line-numbered error, never a crash.
// A short script that parses is also played against the real game, so that references, gestures
// and the player's checks meet every kind of nonsense: it ends, or stops with a script error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "apps/sim/player.h"
#include "apps/sim/script.h"
#include "tests/fuzz/fuzz_game.h"

namespace {

// Long waits make slow inputs, not new paths.
bool shortEnough(const std::vector<fb::sim::Command>& commands) {
  double seconds = 0;
  for (const fb::sim::Command& c : commands) {
    if (c.kind == fb::sim::CommandKind::Wait) seconds += c.seconds;
    if (c.kind == fb::sim::CommandKind::Frames) seconds += c.number / 60.0;
    seconds += 0.5;  // what a gesture takes at most, with the short timings below
  }
  return commands.size() <= 48 && seconds <= 12;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fb::sim::ScriptResult parsed =
      fb::sim::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.error || !shortEnough(parsed.commands)) return 0;
  fb::Game& game = fb::fuzz::fuzzGame();
  fb::fuzz::clearScene(game);
  int scene = 0;
  if (!parsed.commands.empty() && parsed.commands.front().kind == fb::sim::CommandKind::Start)
    scene = parsed.commands.front().number;
  // As the simulator boots: the menu has started; the script's scene is loaded directly.
  game.world().loadScene(game.hasScene(scene) ? scene : 0);
  game.world().applyPendingLoad();
  std::ostringstream out, err;
  fb::sim::Player player(game, 60, out, err, "fuzz");
  player.timings.glideSeconds = 0.05f;
  player.timings.dragHoldSeconds = 0.2f;
  player.timings.rubHoldSeconds = 0.3f;
  (void)player.run(parsed.commands);
  fb::fuzz::clearScene(game);
  return 0;
}
