// The game's benchmarks on the built content: scene loads, frames of every scene, and the DSLR
// level played through. Which scenes there are is read from the content, so the benchmarks are
// registered at run time.
#include <benchmark/benchmark.h>

#include <iostream>
#include <stdexcept>

#include "bench/game/bench_game.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    const auto probe = fb::bench::loadedGame();
    fb::bench::registerSceneLoadBenchmarks(*probe);
    fb::bench::registerFrameBenchmarks(*probe);
    fb::bench::registerLevelBenchmarks(*probe);
  } catch (const std::exception& e) {
    std::cerr << "game_bench: " << e.what() << "\n";
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
