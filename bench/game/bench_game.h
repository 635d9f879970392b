#pragma once
// What the game benchmarks share: the built content, a booted game that logs nothing, the DSLR
// playthrough script, and per-frame timings summed up as median and 99th percentile.
#include <memory>
#include <string>
#include <vector>

#include "apps/common/game.h"
#include "apps/sim/script.h"

namespace fb::bench {

// The built content folder ($FIXBENCH_CONTENT, else the one this build assembled).
std::string contentDir();

// A game with the content loaded, the log kept quiet, not started yet.
std::unique_ptr<Game> loadedGame();

// As a fresh launch of the game on `scene`, but with the content already loaded: every object
// goes, the process-wide state is forgotten, and the game boots into the scene.
void freshStart(Game& game, int scene);

// "scene3_dslr": the index and the scene file's name, for benchmark names.
std::string sceneLabel(Game& game, int scene);

// The benchmarks of each file, registered for the scenes this build has.
void registerSceneLoadBenchmarks(Game& probe);
void registerFrameBenchmarks(Game& probe);
void registerLevelBenchmarks(Game& probe);

// The DSLR level played from its start to the unlock key and back to the selection.
const std::vector<sim::Command>& dslrPlaythrough();

struct FrameStats {
  double median = 0, p99 = 0, max = 0;  // microseconds
};
// Sorts `microseconds` in place.
FrameStats summarise(std::vector<double>& microseconds);

}  // namespace fb::bench
