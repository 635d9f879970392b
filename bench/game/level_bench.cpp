// The DSLR level played through by the scripted player at a fixed step, as fixbench-sim plays
// it (content loaded once; each run boots the game into the level afresh): game seconds per
// wall-clock second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "apps/sim/player.h"
#include "bench/game/bench_game.h"

namespace fb::bench {
namespace {

void playDslrLevel(benchmark::State& state) {
  const int fps = static_cast<int>(state.range(0));
  const std::unique_ptr<Game> game = loadedGame();
  World& world = game->world();
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double gameStart = world.gameTime();
    freshStart(*game, 3);
    std::ostringstream out, err;
    sim::Player player(*game, fps, out, err, "dslr playthrough");
    const bool failed = player.run(dslrPlaythrough()).has_value();
    const auto t1 = std::chrono::steady_clock::now();
    if (failed || game->store().get("Smart Watch ") != 1) {
      state.SkipWithError("the DSLR playthrough does not finish");
      return;
    }
    game->store().set("Smart Watch ", 0);
    const double wall = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(wall);
    wallSeconds += wall;
    gameSeconds += world.gameTime() - gameStart;
  }
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}

}  // namespace

void registerLevelBenchmarks(Game& probe) {
  if (!probe.hasScene(3)) return;
  benchmark::RegisterBenchmark("BM_DslrPlaythroughSim", playDslrLevel)
      ->Arg(60)
      ->Arg(30)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
}

}  // namespace fb::bench
