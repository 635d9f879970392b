// Trigger overlap detection on the same 200 colliders: our physics step beside Box2D 2.4
// sensors (dynamic bodies with zero gravity; non-sensors filtered from each other so that only
// sensor pairs are found, as in our engine).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "bench/compare/layout.h"
#include "platform/world.h"

namespace {

using namespace fb;

class Counter : public Behaviour {
 public:
  static inline uint64_t events = 0;
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
};

void BM_TriggersOurs(benchmark::State& state) {
  World world;
  std::vector<ObjectRef> objects;
  const auto layout = bench::triggerLayout();
  for (const auto& b : layout) {
    ObjectRef o = world.create("Box");
    o->setLocalPosition({b.x, b.y, 0});
    auto& c = o->add<Collider>();
    c.size = {b.w, b.h};
    c.isTrigger = b.trigger;
    if (b.trigger) o->add<Counter>();
    objects.push_back(o);
  }
  world.frame(0);  // start the scripts
  int step = 0;
  Counter::events = 0;
  for (auto _ : state) {
    for (size_t n = 0; n < layout.size(); ++n)
      if (layout[n].moves)
        objects[n]->setLocalPosition(
            {layout[n].x + bench::moverOffset(step, static_cast<int>(n)), layout[n].y, 0});
    world.stepPhysics();
    ++step;
  }
  state.counters["events_per_step"] =
      static_cast<double>(Counter::events) / static_cast<double>(step ? step : 1);
}
BENCHMARK(BM_TriggersOurs)->Unit(benchmark::kMicrosecond);

class SensorListener : public b2ContactListener {
 public:
  uint64_t begins = 0;
  void BeginContact(b2Contact*) override { ++begins; }
};

void BM_TriggersBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0, 0));
  SensorListener listener;
  world.SetContactListener(&listener);
  std::vector<b2Body*> bodies;
  const auto layout = bench::triggerLayout();
  for (const auto& b : layout) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(b.x, b.y);
    def.gravityScale = 0;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(b.w / 2, b.h / 2);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.isSensor = b.trigger;
    fixture.filter.categoryBits = b.trigger ? 2 : 1;
    fixture.filter.maskBits = b.trigger ? 0xFFFF : 2;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  int step = 0;
  for (auto _ : state) {
    for (size_t n = 0; n < layout.size(); ++n)
      if (layout[n].moves)
        bodies[n]->SetTransform(
            b2Vec2(layout[n].x + bench::moverOffset(step, static_cast<int>(n)), layout[n].y), 0);
    world.Step(0.02f, 1, 1);
    // Continuing pairs are what our "stay" events report: count the touching sensor contacts.
    uint64_t touching = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching()) ++touching;
    benchmark::DoNotOptimize(touching);
    ++step;
  }
  state.counters["begins_per_step"] =
      static_cast<double>(listener.begins) / static_cast<double>(step ? step : 1);
}
BENCHMARK(BM_TriggersBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
