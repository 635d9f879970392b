// Engine frames of the real scenes: each scene left alone after its start (its hints pulse, its
// idle animations run), and every frame of the DSLR level as a player repairs it, from the
// first screw to the unlock key. Per frame: median and 99th percentile time, and heap
// allocations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "apps/sim/player.h"
#include "bench/engine/alloc_counter.h"
#include "bench/game/bench_game.h"

namespace fb::bench {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr Rect kScreen{0, 0, 1700, 960};  // the simulator's virtual screen

// Times frames one by one and counts the allocations made inside them.
class FrameMeter {
 public:
  explicit FrameMeter(size_t expected) { us_.reserve(expected); }
  void frame(World& world) {
    const uint64_t allocationsBefore = allocationCount();
    if (tracing) traceAllocations(true);
    const auto t0 = std::chrono::steady_clock::now();
    world.frame(kStep);
    const auto t1 = std::chrono::steady_clock::now();
    if (tracing) traceAllocations(false);
    const uint64_t made = allocationCount() - allocationsBefore;
    allocations_ += made;
    if (made) ++framesAllocating_;
    us_.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  bool tracing = false;  // keep the call stack of every allocation in a frame
  double lastSeconds() const { return us_.empty() ? 0 : us_.back() * 1e-6; }
  void report(benchmark::State& state) {
    const double frames = static_cast<double>(us_.size());
    const FrameStats s = summarise(us_);
    state.counters["median_us"] = s.median;
    state.counters["p99_us"] = s.p99;
    state.counters["max_us"] = s.max;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations_) / frames;
    state.counters["frames_allocating_pct"] =
        100.0 * static_cast<double>(framesAllocating_) / frames;
  }

 private:
  std::vector<double> us_;
  uint64_t allocations_ = 0, framesAllocating_ = 0;
};

void sceneIdleFrame(benchmark::State& state, int scene) {
  const std::unique_ptr<Game> game = loadedGame();
  freshStart(*game, scene);
  World& world = game->world();
  world.camera().viewport = kScreen;
  for (int i = 0; i < 180; ++i) world.frame(kStep);  // 3 s: intro moves done, pools grown
  if (world.activeScene() != scene) {
    state.SkipWithError("the scene moves on by itself (the loading scene)");
    return;
  }
  FrameMeter meter(1 << 20);
  for (auto _ : state) {
    meter.frame(world);
    state.SetIterationTime(meter.lastSeconds());
  }
  size_t objects = 0, components = 0;
  world.forEachObject([&](GameObject& o) {
    ++objects;
    components += o.components().size();
  });
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["components"] = static_cast<double>(components);
  meter.report(state);
}

// Writes down the input of every frame, so that the same run can be replayed frame by frame
// without the player in between.
class InputTape : public Behaviour {
 public:
  std::vector<InputState>* frames = nullptr;
  void update() override { frames->push_back(world().input()); }
};

const std::vector<InputState>& dslrTape() {
  static const std::vector<InputState> tape = [] {
    std::vector<InputState> frames;
    const std::unique_ptr<Game> game = loadedGame();
    freshStart(*game, 3);
    ObjectRef recorder = game->world().create("Input Tape");
    recorder->keepAcrossLoads();
    recorder->add<InputTape>().frames = &frames;
    std::ostringstream out, err;
    sim::Player player(*game, 60, out, err, "dslr playthrough");
    if (player.run(dslrPlaythrough()) || game->store().get("Smart Watch ") != 1) frames.clear();
    return frames;
  }();
  return tape;
}

void dslrPlaythroughFrame(benchmark::State& state) {
  const std::vector<InputState>& tape = dslrTape();
  if (tape.empty()) {
    state.SkipWithError("the DSLR playthrough does not finish");
    return;
  }
  const std::unique_ptr<Game> game = loadedGame();
  World& world = game->world();
  FrameMeter meter(tape.size() * 8);
  bool finished = true;
  // FB_TRACE_ALLOCATIONS=FILE: the second replay's allocations (the first grows the pools) are
  // written to FILE with their call stacks; that replay's times are not to be trusted.
  const char* traceFile = std::getenv("FB_TRACE_ALLOCATIONS");
  int replay = 0;
  for (auto _ : state) {
    freshStart(*game, 3);
    world.camera().viewport = kScreen;
    double seconds = 0;
    meter.tracing = traceFile && replay == 1;
    for (const InputState& input : tape) {
      world.input() = input;
      meter.frame(world);
      seconds += meter.lastSeconds();
    }
    if (meter.tracing) {
      meter.tracing = false;
      if (std::FILE* out = std::fopen(traceFile, "w")) {
        writeTracedAllocations(out);
        std::fclose(out);
      }
    }
    ++replay;
    state.SetIterationTime(seconds);
    finished = finished && game->store().get("Smart Watch ") == 1;
    game->store().set("Smart Watch ", 0);
  }
  if (!finished) state.SkipWithError("the replayed playthrough did not reach the unlock key");
  state.counters["frames"] = static_cast<double>(tape.size());
  meter.report(state);
}

}  // namespace

void registerFrameBenchmarks(Game& probe) {
  for (int scene = 0; scene < 10; ++scene) {
    if (!probe.hasScene(scene)) continue;
    benchmark::RegisterBenchmark(("BM_SceneIdleFrame/" + sceneLabel(probe, scene)).c_str(),
                                 sceneIdleFrame, scene)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime();
  }
  if (probe.hasScene(3)) {
    benchmark::RegisterBenchmark("BM_DslrPlaythroughFrame", dslrPlaythroughFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
  }
}

}  // namespace fb::bench
