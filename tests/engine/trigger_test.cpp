/*
 * Checks when a trigger reports enter and stay, and in which order when several colliders touch
 * it. The fixture parks a small item away from a unit trigger at the origin, and tests move it in
 * and run physics steps. The target's probe writes to the shared list, and no leave event is
 * recorded because the probe does not listen for one.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace fb::test {
namespace {

struct TriggerFixture : ::testing::Test {
  World w;
  std::vector<std::string> events;
  ObjectRef target, item;
  void SetUp() override {
    target = w.create("Target");
    auto& col = target->add<Collider>();
    col.isTrigger = true;
    col.size = {1, 1};
    auto& probe = target->add<Probe>();
    probe.events = &events;
    item = w.create("Item");
    item->add<Collider>().size = {0.5f, 0.5f};
    item->setWorldPosition({5, 0, 0});
    // Two frames let the start event pass, and the clear drops it, so each test begins with an
    // empty list.
    runFrames(w, 2);
    events.clear();
  }
  // Physics steps are 0.02 s; at 50 frames a second there is one per frame.
  void steps(int n) { runFrames(w, n, 0.02f); }
};

TEST_F(TriggerFixture, EnterThenStayOnEachPhysicsStep) {
  // The half widths are 0.5 and 0.25, so the two overlap while their centres are less than 0.75
  // apart along x. At 0.6 they touch and at 5 they do not.
  item->setWorldPosition({0.6f, 0, 0});
  steps(3);
  item->setWorldPosition({5, 0, 0});
  // One step apart is enough to end the contact, so the next overlap is a fresh enter and not a
  // stay.
  steps(1);
  item->setWorldPosition({0, 0, 0});
  steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:enter Item", "Target:stay Item",
                                              "Target:stay Item", "Target:enter Item"}));
}

TEST_F(TriggerFixture, EnablingAColliderThatAlreadyOverlapsGivesAnEnter) {
  item->get<Collider>()->setEnabled(false);
  // Moved in while disabled, so the later enter comes from enabling the collider alone, with no
  // movement.
  item->setWorldPosition({0, 0, 0});
  steps(2);
  EXPECT_TRUE(events.empty());
  item->get<Collider>()->setEnabled(true);
  steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:enter Item", "Target:stay Item"}));
}

TEST_F(TriggerFixture, NoEventsWhileTheGameIsPaused) {
  item->setWorldPosition({0, 0, 0});
  w.setTimeScale(0);
  // With time scale zero, game time stands still and no physics step falls due, so the overlap
  // goes unreported.
  steps(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerFixture, OrderIsStableByCreation) {
  ObjectRef second = w.create("Item2");
  second->add<Collider>();
  item->setWorldPosition({0, 0, 0});
  second->setWorldPosition({0.1f, 0, 0});
  steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:enter Item", "Target:enter Item2"}));
}

TEST_F(TriggerFixture, RemovedColliderStopsEventsAtOnce) {
  ObjectRef second = w.create("Item2");
  second->add<Collider>();
  second->setWorldPosition({0.1f, 0, 0});
  item->setWorldPosition({0, 0, 0});
  target->get<Probe>()->react = [&](Probe&, const std::string& what) {
    // Removes the second collider during the first one's enter, in the same step where its own
    // enter would follow. That enter must then not arrive.
    if (what == "enter Item") w.destroyComponent(*second->get<Collider>());
  };
  steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:enter Item", "Target:stay Item"}));
}

TEST_F(TriggerFixture, CollidersPassingEachOtherKeepTheirEventsAndOrder) {
  // Item comes in from the right and Item2 from the left: they swap places along x.
  ObjectRef second = w.create("Item2");
  second->add<Collider>().size = {0.5f, 0.5f};
  second->setWorldPosition({-5, 0, 0});
  // Both overlap at the first four positions and are apart at 5. That makes one enter and three
  // stays each, eight events, and Item stays ahead of Item2 even after they swap sides.
  for (float x : {0.6f, 0.2f, -0.2f, -0.6f, -5.0f}) {
    item->setWorldPosition({x, 0, 0});
    second->setWorldPosition({-x, 0, 0});
    steps(1);
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"Target:enter Item", "Target:enter Item2", "Target:stay Item",
                                      "Target:stay Item2", "Target:stay Item", "Target:stay Item2",
                                      "Target:stay Item", "Target:stay Item2"}));
}

TEST_F(TriggerFixture, ScriptAddedToATriggerLaterHearsItsEvents) {
  item->setWorldPosition({0, 0, 0});
  steps(1);
  std::vector<std::string> late;
  target->add<Probe>().events = &late;
  steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Target:enter Item", "Target:stay Item"}));
  // The overlap began a step before this probe was added, so after its start it hears a stay and
  // no enter.
  EXPECT_EQ(late, (std::vector<std::string>{"Target:start", "Target:stay Item"}));
}

}  // namespace
}  // namespace fb::test
