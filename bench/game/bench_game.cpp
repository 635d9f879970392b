/*
 * Gives the game benchmarks a loaded game, the parsed playthrough and the summary of their
 * timings. A game is loaded once and can then be booted into one scene after another. Content or a
 * playthrough that cannot be used throws.
 */
#include "bench/game/bench_game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "apps/common/boot.h"
#include "core/register.h"
#include "shell/register.h"

namespace fb::bench {

std::string contentDir() {
  if (const char* dir = std::getenv("FIXBENCH_CONTENT"); dir && *dir) return dir;
  return FB_BUILT_CONTENT_DIR;
}

std::unique_ptr<Game> loadedGame() {
  auto game = std::make_unique<Game>(registerGameScripts);
  game->world().log().setKeep(false);
  std::string error;
  if (!game->loadContent(contentDir(), error)) throw std::runtime_error(error);
  return game;
}

void freshStart(Game& game, int scene) {
  World& world = game.world();
  const std::vector<ObjectRef> roots = world.roots();
  for (ObjectRef root : roots) world.destroy(root);
  world.input() = {};
  // The resets come after this frame, so that state its scripts still touch is forgotten too.
  world.frame(0);
  resetCoreState();
  resetShellState();
  world.setTimeScale(1);
  game.start(scene);
}

std::string sceneLabel(Game& game, int scene) {
  const std::vector<std::string>& files = game.world().project().scenes;
  std::string name = scene < static_cast<int>(files.size()) ? files[scene] : "";
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole name.
  name = name.substr(name.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  return "scene" + std::to_string(scene) + (name.empty() ? "" : "_" + name);
}

const std::vector<sim::Command>& dslrPlaythrough() {
  // Parsed once; if this throws, the static stays unset and the next call tries again.
  static const std::vector<sim::Command> commands = [] {
    std::ifstream in(FB_DSLR_PLAYTHROUGH, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sim::ScriptResult parsed = sim::parseScript(text);
    if (parsed.error || parsed.commands.empty())
      throw std::runtime_error(std::string(FB_DSLR_PLAYTHROUGH) + ": cannot be used");
    return parsed.commands;
  }();
  return commands;
}

FrameStats summarise(std::vector<double>& us) {
  FrameStats s;
  if (us.empty()) return s;
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    // Nearest rank: of 5 samples, 0.5 gives ceil(2.5) - 1 = 2, the middle one; of 4 it gives 1,
    // the lower of the middle two.
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(us.size()))) - 1;
    return us[std::min(i, us.size() - 1)];
  };
  s.median = at(0.5);
  s.p99 = at(0.99);
  s.max = us.back();
  return s;
}

}  // namespace fb::bench
