// 1,000 running moves updated once a frame: our tweens (which also write each object's
// position) beside tweeny on the same moves.
#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include "platform/world.h"

namespace {

using namespace fb;
constexpr int kTweens = 1000;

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

void BM_TweensOurs(benchmark::State& state) {
  World world;
  for (int i = 0; i < kTweens; ++i) world.create("Object")->add<Shuttle>();
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensOurs)->Unit(benchmark::kMicrosecond);

void BM_TweensTweeny(benchmark::State& state) {
  struct Mover {
    tweeny::tween<float, float> tween;
    float x = 0, y = 0;
    bool out = true;
  };
  std::vector<Mover> movers(kTweens);
  auto restart = [](Mover& m) {
    m.out = !m.out;
    m.tween = tweeny::from(m.x, m.y)
                  .to(m.out ? 5.0f : -5.0f, 1.0f)
                  .during(1000)
                  .via(tweeny::easing::quadraticInOut);
  };
  for (auto& m : movers) restart(m);
  for (auto _ : state) {
    for (auto& m : movers) {
      auto v = m.tween.step(16);
      m.x = v[0];
      m.y = v[1];
      if (m.tween.progress() >= 1.0f) restart(m);
    }
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensTweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
