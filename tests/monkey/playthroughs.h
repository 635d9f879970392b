#pragma once
// The levels' scripted playthroughs: every tests/levels/<scene file name>/playthrough/*.txt plays
// that level from its start to its end, one way through it each (tests/levels/dslr/playthrough/
// for scenes/dslr.json).
#include <string>
#include <vector>

#include "apps/sim/script.h"

namespace fb {
class Game;
}

namespace fb::monkey {

// The playthrough files of `scene`, in name order; empty when it has none.
std::vector<std::string> playthroughFiles(Game& game, int scene);

// Their commands. A script that does not parse is an error.
std::vector<std::vector<sim::Command>> playthroughsOf(Game& game, int scene, std::string& error);

}  // namespace fb::monkey
