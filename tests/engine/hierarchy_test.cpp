/*
 * Checks how parent changes affect positions and running local moves, and how objects are looked
 * up. The expected values come from converting between world and local space by the parent's
 * position and scale.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace fb::test {
namespace {

TEST(Hierarchy, ReparentKeepsTheWorldPosition) {
  World w;
  ObjectRef parent = w.create("Tray");
  parent->setLocalPosition({3, 1, 0});
  parent->setLocalScale({2, 2, 1});
  ObjectRef part = w.create("Part");
  part->setWorldPosition({5, 5, 0});
  part->setParent(parent);
  EXPECT_EQ(part->worldPosition(), (Vec3{5, 5, 0}));
  // Local place is the world offset divided by the parent's scale: (5 - 3) / 2 = 1 and (5 - 1) / 2
  // = 2. The scale halves for the same reason.
  EXPECT_EQ(part->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(part->localScale().x, 0.5f);
}

TEST(Hierarchy, LocalMoveStartedBeforeReparentEndsAtTheLocalPositionInTheNewParent) {
  World w;
  ObjectRef tray = w.create("Tray");
  tray->setLocalPosition({6, 0, 0});
  ObjectRef part = w.create("Part");
  part->setWorldPosition({-2, 1, 0});
  auto& probe = part->add<Probe>();
  probe.moveLocal(part, {1, 0.5f, 0}, 1);
  part->setParent(tray);  // start value is read after this
  runSeconds(w, 1);
  EXPECT_EQ(part->localPosition(), (Vec3{1, 0.5f, 0}));
  // The target is read in the tray's space, so the part ends at world x 6 + 1 = 7.
  EXPECT_EQ(part->worldPosition(), (Vec3{7, 0.5f, 0}));
}

TEST(Hierarchy, ReparentDuringARunningLocalMoveKeepsMovingInTheNewSpace) {
  World w;
  ObjectRef tray = w.create("Tray");
  tray->setLocalPosition({10, 0, 0});
  ObjectRef part = w.create("Part");
  auto& probe = part->add<Probe>();
  probe.moveLocal(part, {2, 0, 0}, 1);
  runSeconds(w, 0.5f);
  // Half the move is done in the old space. The end value stays local x 2, which under the tray is
  // world x 10 + 2 = 12.
  part->setParent(tray);
  runSeconds(w, 0.5f);
  EXPECT_EQ(part->localPosition(), (Vec3{2, 0, 0}));
  EXPECT_EQ(part->worldPosition(), (Vec3{12, 0, 0}));
}

TEST(Hierarchy, FindByPathTagAndType) {
  World w;
  ObjectRef body = w.create("Camera Body");
  ObjectRef cover = w.create("Back Cover", body);
  cover->setTag("Thread");
  cover->add<Probe>();
  EXPECT_EQ(w.findPath("Camera Body/Back Cover"), cover);
  EXPECT_FALSE(w.findPath("Camera Body/Nope"));
  EXPECT_EQ(w.findByTag("Thread"), std::vector<ObjectRef>{cover});
  EXPECT_EQ(&w.findObjectOfType<Probe>()->object(), cover.get());
}

TEST(Hierarchy, ReparentRefusesCycles) {
  World w;
  ObjectRef a = w.create("A");
  ObjectRef b = w.create("B", a);
  a->setParent(b);
  // A is already B's parent, so the call changes nothing: A stays a root and B stays under it.
  EXPECT_FALSE(a->parent());
  EXPECT_EQ(b->parent(), a);
}

}  // namespace
}  // namespace fb::test
