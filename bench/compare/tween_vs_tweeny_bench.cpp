// 1,000 running moves updated once a frame: our tweens (which also write each object's
// position) beside tweeny on the same moves. Each move goes from where the last one ended to
// x = -5 or 5 (alternately), y = 1, in one second of 60 frames, eased in and out; a new one
// starts as soon as one ends. Before timing, both play the same frames side by side and every
// position is compared ("positions_differing" must be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <tweeny/tweeny.h>

#include "bench/engine/alloc_counter.h"
#include "platform/world.h"

namespace {

using namespace fb;
constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerMove = 60;  // one second at 60 frames a second
// Tweeny counts time in whole units and rounds the time it has reached down to one: with fine
// units that rounding stays far below what the check can see.
constexpr int kTweenyUnitsPerFrame = 1000;  // a move must fit its 16-bit duration

// Restarts its move whenever it ends, so the count stays at kTweens.
class Shuttle : public Behaviour {
 public:
  bool out = true;
  void start() override { next(); }
  void next() {
    out = !out;
    moveLocal(object().ref(), {out ? 5.0f : -5.0f, 1, 0}, 1.0f).onComplete([this] { next(); });
  }
};

struct OurMoves {
  World world;
  std::vector<ObjectRef> objects;
  OurMoves() {
    for (int i = 0; i < kTweens; ++i) {
      objects.push_back(world.create("Object"));
      objects.back()->add<Shuttle>();
    }
    world.frame(kFrame);  // starts the scripts: the first moves stand at their start
  }
  void frame() { world.frame(kFrame); }
};

struct TweenyMoves {
  struct Mover {
    tweeny::tween<float, float> tween;
    float x = 0, y = 0;
    bool out = true;
    int frames = 0;  // into the current move
  };
  std::vector<Mover> movers{kTweens};
  static void restart(Mover& m) {
    m.out = !m.out;
    m.frames = 0;
    m.tween = tweeny::from(m.x, m.y)
                  .to(m.out ? 5.0f : -5.0f, 1.0f)
                  .during(kFramesPerMove * kTweenyUnitsPerFrame)
                  .via(tweeny::easing::quadraticInOut);
  }
  TweenyMoves() {
    for (auto& m : movers) restart(m);
  }
  void frame() {
    for (auto& m : movers) {
      auto v = m.tween.step(kTweenyUnitsPerFrame);
      m.x = v[0];
      m.y = v[1];
      // Counted, not read from progress(): tweeny sums its progress in floats, which can stop a
      // hair short of the end.
      if (++m.frames == kFramesPerMove) restart(m);
    }
  }
};

// Frames (over several moves) in which some position differs between the two.
int differingFrames() {
  OurMoves ours;
  TweenyMoves theirs;
  int differing = 0;
  for (int f = 0; f < 4 * kFramesPerMove + 7; ++f) {
    ours.frame();
    theirs.frame();
    bool same = true;
    for (int i = 0; i < kTweens; ++i) {
      const Vec3 p = ours.objects[i]->localPosition();
      const auto& m = theirs.movers[i];
      same = same && std::abs(p.x - m.x) < 1e-3f && std::abs(p.y - m.y) < 1e-3f;
    }
    if (!same) ++differing;
  }
  return differing;
}

void perTween(benchmark::State& state) {
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweensOurs(benchmark::State& state) {
  OurMoves moves;
  for (int f = 0; f < 2 * kFramesPerMove; ++f) moves.frame();  // every move restarted once
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) moves.frame();
  perTween(state);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweensOurs)->Unit(benchmark::kMicrosecond);

void BM_TweensTweeny(benchmark::State& state) {
  const int differing = differingFrames();
  TweenyMoves moves;
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    moves.frame();
    benchmark::ClobberMemory();
  }
  perTween(state);
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocationCount() - before) /
                                       static_cast<double>(state.iterations());
  state.counters["frames_differing"] = differing;
}
BENCHMARK(BM_TweensTweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
