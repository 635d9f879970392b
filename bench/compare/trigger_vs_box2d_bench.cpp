// Trigger overlap detection on the same 200 colliders: our physics step beside Box2D 2.4
// sensors (dynamic bodies with zero gravity; non-sensors filtered from each other so that only
// sensor pairs are found, as in our engine).
//
// Both sides must do the same work: before timing, each Box2D row plays the same moves beside
// our engine and compares the overlapping pairs step by step ("steps_differing" must be 0).
// Box2D's boxes have no skin (polygon radius 0), so that its overlap test matches ours.
// Box2D only updates the contacts of awake bodies, so moved bodies are woken every step; the
// "unwoken" row shows what skipping that does (its bodies fall asleep and its pairs go stale).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "bench/compare/layout.h"
#include "platform/world.h"

namespace {

using namespace fb;
using PairList = std::vector<std::pair<int, int>>;  // layout indices, smaller first, sorted

class Counter : public Behaviour {
 public:
  static inline uint64_t events = 0;
  static inline PairList* record = nullptr;  // set while the overlaps are being checked
  int index = 0;
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider& other) override { count(other); }
  void onTriggerStay(Collider& other) override { count(other); }

 private:
  void count(Collider& other) {
    ++events;
    if (!record) return;
    // Colliders are numbered from 1 in creation order, which is the layout's order.
    const int o = static_cast<int>(other.serial()) - 1;
    record->push_back({std::min(index, o), std::max(index, o)});
  }
};

struct OurScene {
  World world;
  std::vector<ObjectRef> objects;
  std::vector<bench::BoxSpec> layout = bench::triggerLayout();

  OurScene() {
    for (size_t n = 0; n < layout.size(); ++n) {
      const auto& b = layout[n];
      ObjectRef o = world.create("Box");
      o->setLocalPosition({b.x, b.y, 0});
      auto& c = o->add<Collider>();
      c.size = {b.w, b.h};
      c.isTrigger = b.trigger;
      if (b.trigger) o->add<Counter>().index = static_cast<int>(n);
      objects.push_back(o);
    }
    world.frame(0);  // start the scripts
  }
  void step(int step) {
    for (size_t n = 0; n < layout.size(); ++n)
      if (layout[n].moves)
        objects[n]->setLocalPosition(
            {layout[n].x + bench::moverOffset(step, static_cast<int>(n)), layout[n].y, 0});
    world.stepPhysics();
  }
  PairList overlaps(int s) {
    PairList pairs;
    Counter::record = &pairs;
    step(s);
    Counter::record = nullptr;
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());  // trigger with trigger
    return pairs;
  }
};

enum class Box2DMode { Woken, NoSleep, Unwoken };

class SensorListener : public b2ContactListener {
 public:
  uint64_t begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

struct Box2DScene {
  b2World world{b2Vec2(0, 0)};
  SensorListener listener;
  std::vector<b2Body*> bodies;
  std::vector<bench::BoxSpec> layout = bench::triggerLayout();
  Box2DMode mode;

  explicit Box2DScene(Box2DMode m) : mode(m) {
    world.SetContactListener(&listener);
    world.SetAllowSleeping(mode != Box2DMode::NoSleep);
    for (size_t n = 0; n < layout.size(); ++n) {
      const auto& b = layout[n];
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(b.x, b.y);
      def.gravityScale = 0;
      def.userData.pointer = n;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(b.w / 2, b.h / 2);
      shape.m_radius = 0;  // no skin: a sensor then touches exactly where our box does
      b2FixtureDef fixture;
      fixture.shape = &shape;
      fixture.isSensor = b.trigger;
      fixture.filter.categoryBits = b.trigger ? 2 : 1;
      fixture.filter.maskBits = b.trigger ? 0xFFFF : 2;
      body->CreateFixture(&fixture);
      bodies.push_back(body);
    }
  }
  // Returns the touching sensor contacts: what our enter and stay events report.
  uint64_t step(int step) {
    for (size_t n = 0; n < layout.size(); ++n)
      if (layout[n].moves) {
        bodies[n]->SetTransform(
            b2Vec2(layout[n].x + bench::moverOffset(step, static_cast<int>(n)), layout[n].y), 0);
        if (mode == Box2DMode::Woken) bodies[n]->SetAwake(true);
      }
    world.Step(0.02f, 1, 1);
    uint64_t touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching()) ++touching;
    return touching;
  }
  PairList overlaps(int s) {
    step(s);
    PairList pairs;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching()) continue;
      const int a = static_cast<int>(c->GetFixtureA()->GetBody()->GetUserData().pointer);
      const int b = static_cast<int>(c->GetFixtureB()->GetBody()->GetUserData().pointer);
      pairs.push_back({std::min(a, b), std::max(a, b)});
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }
};

struct Check {
  int differing = 0;
  double overlaps = 0;  // per step, ours
};

// Plays kCheckSteps steps on both sides from the same start and compares their pairs.
Check compareOverlaps(Box2DMode mode) {
  constexpr int kCheckSteps = 400;
  OurScene ours;
  Box2DScene theirs(mode);
  Check check;
  for (int s = 0; s < kCheckSteps; ++s) {
    const PairList a = ours.overlaps(s);
    const PairList b = theirs.overlaps(s);
    if (a != b) ++check.differing;
    check.overlaps += static_cast<double>(a.size());
  }
  check.overlaps /= kCheckSteps;
  return check;
}

void BM_TriggersOurs(benchmark::State& state) {
  OurScene scene;
  int step = 0;
  Counter::events = 0;
  for (auto _ : state) scene.step(step++);
  state.counters["events_per_step"] =
      static_cast<double>(Counter::events) / static_cast<double>(step ? step : 1);
}
BENCHMARK(BM_TriggersOurs)->Unit(benchmark::kMicrosecond);

void runBox2D(benchmark::State& state, Box2DMode mode) {
  const Check check = compareOverlaps(mode);
  Box2DScene scene(mode);
  int step = 0;
  uint64_t touching = 0;
  for (auto _ : state) {
    touching += scene.step(step++);
    benchmark::DoNotOptimize(touching);
  }
  const double steps = step ? step : 1;
  state.counters["begins_per_step"] = static_cast<double>(scene.listener.begins) / steps;
  state.counters["touching_per_step"] = static_cast<double>(touching) / steps;
  state.counters["overlaps_per_step"] = check.overlaps;
  state.counters["steps_differing"] = check.differing;
}

void BM_TriggersBox2DWoken(benchmark::State& state) {
  runBox2D(state, Box2DMode::Woken);
}
BENCHMARK(BM_TriggersBox2DWoken)->Unit(benchmark::kMicrosecond);

void BM_TriggersBox2DNoSleep(benchmark::State& state) {
  runBox2D(state, Box2DMode::NoSleep);
}
BENCHMARK(BM_TriggersBox2DNoSleep)->Unit(benchmark::kMicrosecond);

// Not equal work: kept to show what the moved bodies' sleep does to the figure.
void BM_TriggersBox2DUnwoken(benchmark::State& state) {
  runBox2D(state, Box2DMode::Unwoken);
}
BENCHMARK(BM_TriggersBox2DUnwoken)->Unit(benchmark::kMicrosecond);

}  // namespace
