/*
 * Checks that a wire built from a template joins two objects and follows the moving one. Each test
 * gets an attacher from attach(), changes what it needs and then activates it, which leads to the
 * prefab builder registered in SetUp. Frames must run before the line's points are compared.
 */
#include "core/wires.h"

#include "tests/core/fixture_level.h"

namespace fb::test {
namespace {

struct Wires : LevelFixture {
  int pointsPerWire = 3;
  ObjectRef fixed, moving;
  void SetUp() override {
    LevelFixture::SetUp();
    // The wire template, built the way the scene loader would build it.
    w.setPrefabBuilder([this](World& world, const Prefab&, ObjectRef parent) {
      ObjectRef wire;
      {
        // The scope closes with the inner block, before activateNew, so the wire already holds its
        // points when it is activated.
        World::BuildScope scope(world);
        wire = world.create("Wire", parent);
        wire->setTag("Thread");
        wire->add<LineRenderer>();
        auto& thread = wire->add<ThreadRenderer>();
        for (int i = 0; i < pointsPerWire; ++i) {
          ObjectRef p = world.create("Point", wire);
          // Points lie at x = 0, 1, 2 and y = 5, well off the line between the two ends, so a
          // middle point left at {1, 5, 0} is easy to tell from one that was moved.
          p->setLocalPosition({static_cast<float>(i), 5, 0});
          thread.arrayOfThreadPoints.push_back(p);
        }
      }
      world.activateNew(wire);
      return wire;
    });
    fixed = w.create("Fixed");
    fixed->setWorldPosition({-2, -1, 0});
    moving = w.create("Moving");
    moving->setWorldPosition({3, 1, 0});
  }
  AttacherObjects& attach() {
    // The scope ends on return, so the caller must call activateNew afterwards, once the fields
    // are filled in.
    World::BuildScope scope(w);
    ObjectRef o = w.create("Attacher");
    auto& a = o->add<AttacherObjects>();
    a.startingStaticPoint = fixed;
    a.endingMovingPoint = moving;
    a.ThreadPrefab.name = "Wire";

    a.threadColor = {1, 0, 0, 0.2f};
    a.threadWidth = 0.07f;
    return a;
  }
};

TEST_F(Wires, AWireRunsFromTheFixedPointToTheMovingOne) {
  auto& a = attach();
  w.activateNew(a.object().ref());
  frames(2);
  ASSERT_EQ(a.threadArray.size(), 1u);
  auto* line = a.threadArray[0]->get<LineRenderer>();
  ASSERT_EQ(line->points.size(), 3u);
  EXPECT_EQ(line->points.front(), (Vec3{-2, -1, 0}));
  EXPECT_EQ(line->points[1], (Vec3{1, 5, 0}));  // middle points keep the template's places
  EXPECT_EQ(line->points.back(), (Vec3{3, 1, 0}));
  EXPECT_EQ(line->gradient.front().color, (Color{1, 0, 0, 1}));  // opaque whatever its alpha
  EXPECT_EQ(line->startWidth, 0.07f);
  moving->setWorldPosition({4, -2, 0});
  frames(2);
  EXPECT_EQ(line->points.back(), (Vec3{4, -2, 0}));
}

TEST_F(Wires, ReEnablingMakesASecondWireAndOnlyTheNewOneFollows) {
  auto& a = attach();
  w.activateNew(a.object().ref());
  frames(1);
  a.setEnabled(false);
  a.setEnabled(true);
  // The new wire is appended, so index 0 is the old one. It keeps the end {3, 1, 0} it had before
  // the moving object went to {0, 4, 0}.
  ASSERT_EQ(a.threadArray.size(), 2u);
  moving->setWorldPosition({0, 4, 0});
  frames(2);
  EXPECT_EQ(a.threadArray[1]->get<LineRenderer>()->points.back(), (Vec3{0, 4, 0}));
  EXPECT_EQ(a.threadArray[0]->get<LineRenderer>()->points.back(), (Vec3{3, 1, 0}));
}

TEST_F(Wires, SinglePointTemplateFollowsTheMovingPoint) {
  // With one point, the first and the last are the same, and the moving end must win over the
  // fixed one at {-2, -1, 0}.
  pointsPerWire = 1;
  auto& a = attach();
  w.activateNew(a.object().ref());
  frames(2);
  auto* line = a.threadArray[0]->get<LineRenderer>();
  ASSERT_EQ(line->points.size(), 1u);
  EXPECT_EQ(line->points[0], (Vec3{3, 1, 0}));
}

TEST_F(Wires, HandlerMovesEveryWireToTheDragLayerAndIsHarmlessWithoutWires) {
  ObjectRef handler = w.create("Handler");
  // The handler stays at the origin with a collider, which is what lets the presses at {0, 0}
  // reach it.
  handler->add<Collider>();
  handler->add<ThreadHandler>();
  frames(1);
  pointer({0, 0}, true);  // no wires yet: nothing happens
  pointer({0, 0}, false);
  auto& a = attach();
  w.activateNew(a.object().ref());
  frames(1);
  pointer({0, 0}, true);
  EXPECT_EQ(a.threadArray[0]->get<LineRenderer>()->layer, "Drag_Layer");
}

}  // namespace
}  // namespace fb::test
