/*
 * Boots a single game on first use, shares it with later callers, and empties its world between
 * inputs so that one input does not meet another's objects.
 */
#include "tests/fuzz/fuzz_game.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "apps/common/boot.h"
#include "shell/register.h"

namespace fb::fuzz {

Game& fuzzGame() {
  static Game game(registerGameScripts);
  // A static initializer runs only on the first call, so loading and starting happen once.
  static const bool started = [] {
    game.world().log().setKeep(false);
    std::string error;
    if (!game.loadContent(FB_BUILT_CONTENT_DIR, error)) {
      std::fprintf(stderr, "fuzz: the built content cannot be used:\n%s", error.c_str());
      std::abort();
    }
    game.start(0);
    return true;
  }();
  (void)started;
  return game;
}

void clearScene(Game& game) {
  World& world = game.world();
  // A copy, so destroying objects cannot disturb the loop.
  const std::vector<ObjectRef> roots = world.roots();
  for (ObjectRef root : roots)
    if (!root->keptAcrossLoads()) world.destroy(root);
  world.input() = {};
  world.frame(0);
  world.setTimeScale(1);
  resetShellState();
}

std::string templatesDir() {
  return std::string(FB_BUILT_CONTENT_DIR) + "/scenes/templates";
}

}  // namespace fb::fuzz
