#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace fb::test {
namespace {

TEST(Lifetime, DestroyedObjectDropsItsTweensTimersAndDelayedCalls) {
  World w;
  std::vector<std::string> events;
  ObjectRef a = w.create("A");
  auto& probe = a->add<Probe>();
  probe.events = &events;
  int hits = 0;
  probe.hitsOut = &hits;
  int fired = 0;
  probe.moveWorld(a, {5, 0, 0}, 1).onComplete([&] { ++fired; });
  probe.after(0.5f, [&] { ++fired; });
  probe.invoke("Hit", 0.5f);
  // A tween owned by someone else but moving A is dropped too.
  ObjectRef b = w.create("B");
  auto& other = b->add<Probe>();
  other.moveLocal(a, {1, 1, 0}, 1).onStart([&] { ++fired; }).onComplete([&] { ++fired; });
  runFrames(w, 3);
  w.destroy(a);
  EXPECT_FALSE(a);  // marked at once
  runSeconds(w, 2);
  EXPECT_EQ(fired, 1);  // only the other tween's start, which ran before the destroy
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(w.runningTweens(), 0u);
  EXPECT_EQ(w.pendingCalls(), 0u);
}

TEST(Lifetime, HandleToFreedSlotStaysEmptyWhenTheSlotIsReused) {
  World w;
  ObjectRef a = w.create("A");
  w.destroy(a);
  runFrames(w, 1);
  ObjectRef b = w.create("B");
  EXPECT_EQ(a.id().index, b.id().index);  // slot reused...
  EXPECT_FALSE(a);                        // ...but the old handle does not see the new object
  EXPECT_TRUE(b);
}

// A handle kept past its world reads empty in the next world, even where the next world's
// object sits in the very same slot with the same generation.
TEST(Lifetime, HandleFromAWorldThatIsGoneReadsEmptyInTheNext) {
  ObjectRef oldObject;
  Ref<Probe> oldProbe;
  {
    World a;
    oldObject = a.create("In World A");
    oldProbe = Ref<Probe>(oldObject->add<Probe>().id());
    ASSERT_TRUE(oldProbe);
  }
  World b;
  ObjectRef fresh = b.create("In World B");
  Ref<Probe> freshProbe(fresh->add<Probe>().id());
  ASSERT_EQ(oldObject.id().index, fresh.id().index);
  ASSERT_EQ(oldObject.id().generation, fresh.id().generation);
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldProbe);
  EXPECT_FALSE(oldObject == fresh);
  EXPECT_TRUE(fresh);
  EXPECT_TRUE(freshProbe);
}

// Two worlds alive at once (the current one answers handles): the other's handles read empty.
TEST(Lifetime, HandleFromAnotherLiveWorldReadsEmpty) {
  World outer;
  ObjectRef outerObject = outer.create("Outer");
  World inner;
  ObjectRef innerObject = inner.create("Inner");
  EXPECT_FALSE(outerObject);
  EXPECT_EQ(innerObject->name(), "Inner");
}

TEST(Lifetime, ComponentRemovedInsideItsOwnEventGetsNoFurtherEventsThatFrame) {
  World w;
  std::vector<std::string> events;
  w.project().layers = {"Default"};
  ObjectRef target = w.create("Target");
  auto& col = target->add<Collider>();
  col.isTrigger = true;
  auto& probe = target->add<Probe>();
  probe.events = &events;
  // Two items enter on the same step: the first makes the target remove its own script.
  for (const char* name : {"Item1", "Item2"}) {
    ObjectRef item = w.create(name);
    item->add<Collider>();
  }
  probe.react = [&](Probe& p, const std::string& what) {
    if (what.rfind("enter", 0) == 0) w.destroyComponent(p);
  };
  runFrames(w, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:start", "Target:enter Item1",
                                              "Target:disable", "Target:destroy"}));
}

TEST(Lifetime, SceneLoadKeepsOnlyObjectsKeptAcrossLoads) {
  World w;
  w.project().scenes = {"a.json", "b.json"};
  std::vector<std::string> built;
  w.setSceneBuilder([&](World& world, int index) {
    built.push_back(std::to_string(index));
    world.create("Scene" + std::to_string(index));
    return true;
  });
  ObjectRef kept = w.create("Service");
  kept->keepAcrossLoads();
  ObjectRef gone = w.create("Old");
  auto& probe = gone->add<Probe>();
  int fired = 0;
  probe.after(0.1f, [&] { ++fired; });
  w.loadScene(1);
  w.loadScene(7);  // not in the build: refused, the pending load stays
  runFrames(w, 1);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(w.findPath("Scene1"));
  EXPECT_EQ(w.activeScene(), 1);
  runFrames(w, 20);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(built, std::vector<std::string>{"1"});
}

TEST(Lifetime, NamedMessagesReachEveryScriptWithTheMethod) {
  World w;
  ObjectRef a = w.create("A");
  auto& p1 = a->add<Probe>();
  auto& p2 = a->add<Probe>();
  EXPECT_TRUE(w.sendMessage(a, "Hit"));
  EXPECT_TRUE(w.sendMessage(a, "HitWith", 0));  // 0 is an argument, not "none"
  EXPECT_FALSE(w.sendMessage(a, "HitWith"));    // an int method needs its argument
  EXPECT_FALSE(w.sendMessage(a, "Nope"));
  EXPECT_EQ(p1.hits, 1);
  EXPECT_EQ(p2.hits, 1);
  EXPECT_TRUE(w.sendMessage(a, "HitWith", 3));
  EXPECT_EQ(p1.hits, 4);
}

TEST(Lifetime, ActivationCallsAwakeOnceAndEnableEachTime) {
  World w;
  std::vector<std::string> events;
  ObjectRef parent = w.create("P");
  parent->setActive(false);
  ObjectRef child = w.create("C", parent);
  child->add<Probe>().events = &events;
  EXPECT_TRUE(events.empty());  // inactive: not awake yet
  parent->setActive(true);
  runFrames(w, 1);
  parent->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(events,
            (std::vector<std::string>{"C:awake", "C:enable", "C:start", "C:disable", "C:enable"}));
}

}  // namespace
}  // namespace fb::test
