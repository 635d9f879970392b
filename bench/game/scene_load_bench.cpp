// Loading each scene of the build index into a booted game: the previous scene is destroyed, the
// new one is built from its file and woken, and its first frame (of no length) runs its starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/game/bench_game.h"

namespace fb::bench {
namespace {

void sceneLoad(benchmark::State& state, int scene) {
  const std::unique_ptr<Game> game = loadedGame();
  freshStart(*game, 0);
  World& world = game->world();
  size_t objects = 0;
  for (auto _ : state) {
    world.loadScene(scene);
    world.applyPendingLoad();
    world.frame(0);
    if (world.lastLoadFailed()) {
      state.SkipWithError("the scene did not build");
      return;
    }
  }
  world.forEachObject([&](GameObject&) { ++objects; });
  state.counters["objects"] = static_cast<double>(objects);
}

// Booting from nothing: the project, the atlas index, every sound decoded, the loader installed.
void contentLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(loadedGame());
}

}  // namespace

void registerSceneLoadBenchmarks(Game& probe) {
  benchmark::RegisterBenchmark("BM_ContentLoad", contentLoad)->Unit(benchmark::kMillisecond);
  for (int scene = 0; scene < 10; ++scene) {
    if (!probe.hasScene(scene)) continue;
    benchmark::RegisterBenchmark(("BM_SceneLoad/" + sceneLabel(probe, scene)).c_str(), sceneLoad,
                                 scene)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace fb::bench
