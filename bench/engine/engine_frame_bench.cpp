// One engine frame of a busy scene: 500 objects, 200 colliders (40 of them trigger areas), and
// 100 tweens running at any time. Reports the time per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/engine/alloc_counter.h"
#include "platform/world.h"

namespace {

using namespace fb;

// Keeps 100 tweens running: each mover starts a new back-and-forth move when one ends.
class Mover : public Behaviour {
 public:
  bool forward = true;
  void start() override { next(); }
  void next() {
    forward = !forward;
    moveLocal(object().ref(), {forward ? 3.0f : -3.0f, object().localPosition().y, 0}, 0.75f)
        .onComplete([this] { next(); });
  }
};

// Stands in for a drop target: counts what enters and stays.
class AreaCounter : public Behaviour {
 public:
  uint64_t events = 0;
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
};

class Spinner : public Behaviour {
 public:
  void update() override { object().setLocalRotation(object().localRotation() + 1); }
};

struct BusyScene {
  World world;
  BusyScene() {
    world.project().layers = {"Background", "Default", "Items"};
    for (int g = 0; g < 50; ++g) {
      ObjectRef group = world.create("Group " + std::to_string(g));
      group->setLocalPosition({static_cast<float>(g % 10) - 5, static_cast<float>(g / 10) - 2, 0});
      for (int i = 0; i < 9; ++i) {
        ObjectRef o = world.create("Object", group);
        o->setLocalPosition({0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i), 0});
        auto& s = o->add<Sprite>();
        s.size = {0.5f, 0.5f};
        s.order = i;
        const int n = g * 9 + i;
        if (n < 200) {
          auto& c = o->add<Collider>();
          c.size = {0.4f, 0.4f};
          c.isTrigger = n % 5 == 0;
          if (c.isTrigger) o->add<AreaCounter>();
        }
        if (n < 100) o->add<Mover>();
        if (n % 7 == 0) o->add<Spinner>();
      }
    }
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);  // warm up: every vector has its size
  }
};

void BM_EngineFrame(benchmark::State& state) {
  BusyScene scene;
  uint64_t frames = 0;
  const uint64_t before = fb::bench::allocationCount();
  for (auto _ : state) {
    scene.world.frame(1.0f / 60);
    ++frames;
  }
  const uint64_t allocations = fb::bench::allocationCount() - before;
  uint64_t events = 0;
  for (auto* a : scene.world.findObjectsOfType<AreaCounter>()) events += a->events;
  state.counters["trigger_events_per_frame"] =
      static_cast<double>(events) / static_cast<double>(frames + 60);
  state.counters["tweens"] = static_cast<double>(scene.world.runningTweens());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
