#pragma once
// The levels' scripted playthroughs: tests/levels/<scene file name>/playthrough/repair.txt plays
// that level from its start to its unlock key (tests/levels/dslr/... for scenes/dslr.json).
#include <string>
#include <vector>

#include "apps/sim/script.h"

namespace fb {
class Game;
}

namespace fb::monkey {

// The file that would hold the playthrough of `scene`.
std::string playthroughFile(Game& game, int scene);

// Its commands; empty when the scene has none. A script that does not parse is an error.
std::vector<sim::Command> playthroughOf(Game& game, int scene, std::string& error);

}  // namespace fb::monkey
