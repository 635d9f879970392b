// Trigger overlap detection on the same 200 colliders: our physics step beside Box2D 2.4
// sensors (dynamic bodies with zero gravity; non-sensors filtered from each other so that only
// sensor pairs are found, as in our engine), and beside Box2D's own broadphase, b2DynamicTree,
// doing just the overlap queries: the moved boxes' proxies moved, one query per trigger, each
// candidate tested exactly, the pairs sorted and set beside last step's (enter or stay). The
// "Scaled" rows do the same for 10 to 10,000 colliders in a square and in a strip.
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
  std::vector<bench::BoxSpec> layout;

  explicit OurScene(std::vector<bench::BoxSpec> boxes = bench::triggerLayout())
      : layout(std::move(boxes)) {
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

// Box2D's broadphase on its own, asked what our trigger pass is asked.
struct TreeScene {
  b2DynamicTree tree;
  std::vector<bench::BoxSpec> layout;
  std::vector<int32> proxies;
  std::vector<b2AABB> boxes;  // each box where it is now (the tree holds fattened ones)
  std::vector<uint64_t> pairs, lastPairs;
  uint64_t enters = 0;

  struct Query {
    TreeScene* scene;
    uint32_t trigger;
    bool QueryCallback(int32 proxy) {
      const auto other =
          static_cast<uint32_t>(reinterpret_cast<uintptr_t>(scene->tree.GetUserData(proxy)));
      if (other != trigger && b2TestOverlap(scene->boxes[trigger], scene->boxes[other]))
        scene->pairs.push_back(static_cast<uint64_t>(trigger) << 32 | other);
      return true;
    }
  };

  static b2AABB aabb(const bench::BoxSpec& b, float x) {
    b2AABB box;
    box.lowerBound.Set(x - b.w / 2, b.y - b.h / 2);
    box.upperBound.Set(x + b.w / 2, b.y + b.h / 2);
    return box;
  }
  explicit TreeScene(std::vector<bench::BoxSpec> specs = bench::triggerLayout())
      : layout(std::move(specs)) {
    for (size_t n = 0; n < layout.size(); ++n) {
      boxes.push_back(aabb(layout[n], layout[n].x));
      proxies.push_back(tree.CreateProxy(boxes.back(), reinterpret_cast<void*>(n)));
    }
  }
  void step(int step) {
    for (size_t n = 0; n < layout.size(); ++n) {
      if (!layout[n].moves) continue;
      const b2AABB moved =
          aabb(layout[n], layout[n].x + bench::moverOffset(step, static_cast<int>(n)));
      tree.MoveProxy(proxies[n], moved, moved.GetCenter() - boxes[n].GetCenter());
      boxes[n] = moved;
    }
    pairs.clear();
    for (uint32_t t = 0; t < layout.size(); ++t)
      if (layout[t].trigger) {
        Query query{this, t};
        tree.Query(&query, boxes[t]);
      }
    std::sort(pairs.begin(), pairs.end());
    size_t last = 0;
    for (uint64_t key : pairs) {
      while (last < lastPairs.size() && lastPairs[last] < key) ++last;
      if (last == lastPairs.size() || lastPairs[last] != key) ++enters;
    }
    std::swap(pairs, lastPairs);
  }
  PairList overlaps(int s) {
    step(s);
    PairList result;
    for (uint64_t key : lastPairs) {
      const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xFFFFFFFFu);
      result.push_back({std::min(a, b), std::max(a, b)});
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
  }
};

struct Check {
  int differing = 0;
  double overlaps = 0;  // per step, ours
};

// Plays kCheckSteps steps on both sides from the same start and compares their pairs.
template <class Theirs>
Check compareOverlaps(OurScene& ours, Theirs& theirs) {
  constexpr int kCheckSteps = 400;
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
  OurScene ours;
  Box2DScene theirs(mode);
  const Check check = compareOverlaps(ours, theirs);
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

void BM_TriggersBox2DTree(benchmark::State& state) {
  OurScene ours;
  TreeScene theirs;
  const Check check = compareOverlaps(ours, theirs);
  TreeScene scene;
  int step = 0;
  for (auto _ : state) scene.step(step++);
  const double steps = step ? step : 1;
  state.counters["pairs_last_step"] = static_cast<double>(scene.lastPairs.size());
  state.counters["enters_per_step"] = static_cast<double>(scene.enters) / steps;
  state.counters["overlaps_per_step"] = check.overlaps;
  state.counters["steps_differing"] = check.differing;
}
BENCHMARK(BM_TriggersBox2DTree)->Unit(benchmark::kMicrosecond);

// The scaling rows: {colliders, 1 for the strip}.
void scaledArguments(benchmark::internal::Benchmark* b) {
  for (int strip : {0, 1})
    for (int count : {10, 100, 1000, 10000}) b->Args({count, strip});
}

void BM_TriggersOursScaled(benchmark::State& state) {
  OurScene scene(bench::scaledLayout(static_cast<int>(state.range(0)), state.range(1) != 0));
  int step = 0;
  Counter::events = 0;
  for (auto _ : state) scene.step(step++);
  state.counters["events_per_step"] =
      static_cast<double>(Counter::events) / static_cast<double>(step ? step : 1);
}
BENCHMARK(BM_TriggersOursScaled)->Apply(scaledArguments)->Unit(benchmark::kMicrosecond);

void BM_TriggersBox2DTreeScaled(benchmark::State& state) {
  const auto layout = bench::scaledLayout(static_cast<int>(state.range(0)), state.range(1) != 0);
  // The check plays 400 steps of both: only where that is quick.
  if (state.range(0) <= 1000) {
    OurScene ours(layout);
    TreeScene theirs(layout);
    state.counters["steps_differing"] = compareOverlaps(ours, theirs).differing;
  }
  TreeScene scene(layout);
  int step = 0;
  for (auto _ : state) scene.step(step++);
  state.counters["pairs_last_step"] = static_cast<double>(scene.lastPairs.size());
}
BENCHMARK(BM_TriggersBox2DTreeScaled)->Apply(scaledArguments)->Unit(benchmark::kMicrosecond);

}  // namespace
