/*
 * Checks what happens when an item overlaps a drop target: it is taken in, refused, or fades the
 * target's picture. The tests place targets and items, link them through myMainObj and the
 * controller's group where the case needs it, then drag and let simulated time pass. A part that
 * is taken in loses its draggable and collider and moves under the controller's tray, while the
 * target counts it in completedTask. Delayed effects, such as the final position and the
 * completion check, are looked at after a wait.
 */
#include "tests/core/fixture_level.h"

namespace fb::test {
namespace {

using DropTargets = LevelFixture;

TEST_F(DropTargets, MatchingItemIsTakenWhileStillHeld) {
  ObjectRef slot = makeTarget("Slot", {4, 0}, ItemType::brokenParts);
  ObjectRef part = makeItem("Part", {-4, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  part->get<FixtureItem>()->myMainObj = slot;
  controller().group = {slot};
  frames(1);
  drag({-4, 0}, {4, 0}, 10, /*release=*/false);
  EXPECT_EQ(part->get<FixtureItem>(), nullptr);  // locked: draggable removed
  EXPECT_EQ(part->get<Collider>(), nullptr);
  EXPECT_EQ(part->parent(), controller().tray);
  EXPECT_FALSE(slot->get<Sprite>()->visible);
  EXPECT_FALSE(slot->get<Collider>()->enabled());
  EXPECT_EQ(slot->get<FixtureTarget>()->completedTask, 1);
  pointer({4, 0}, false);  // no release reaches it
  seconds(1);
  EXPECT_EQ(part->localPosition(), slot->localPosition());  // local move read after re-parent
  EXPECT_EQ(part->get<Sprite>()->order, 7);                 // ChangeLayer after 1 s
}

TEST_F(DropTargets, PartPutOntoASpotEndsThereWhereverItsHolderIs) {
  // Moves the holder away from the origin so that local and world moves end in different places:
  // the spot's (4, 1) taken as a local position in this tray would be (14, 6) in the world.
  controller().tray->setWorldPosition({10, 5, 0});
  ObjectRef spot = makeTarget("Spot", {4, 1}, ItemType::NewParts);
  ObjectRef part = makeItem("Part", {-4, 0}, ItemType::NewParts, ItemWorking::NewPartsColl);
  part->get<FixtureItem>()->myMainObj = spot;
  controller().group = {spot};
  frames(1);
  drag({-4, 0}, {4, 1}, 10, /*release=*/false);
  EXPECT_EQ(part->get<FixtureItem>(), nullptr);
  EXPECT_EQ(part->get<Collider>(), nullptr);
  EXPECT_EQ(part->parent(), controller().tray);
  EXPECT_FALSE(spot->get<Sprite>()->visible);
  EXPECT_FALSE(spot->get<FixtureTarget>()->isOpen());
  EXPECT_EQ(spot->get<FixtureTarget>()->completedTask, 1);
  pointer({4, 1}, false);
  seconds(1.1f);
  EXPECT_EQ(part->worldPosition(), spot->worldPosition());  // a world move, not a local one
}

TEST_F(DropTargets, TheNextTraySlidesInOnceTheFullOneIsOut) {
  ObjectRef full = w.create("Full Tray");
  ObjectRef next = w.create("Next Tray");
  next->setLocalPosition({30, 0, 0});
  ObjectRef spot = makeTarget("Spot", {0, 0}, ItemType::NewParts);
  int arrived = 0;
  spot->get<FixtureTarget>()->swapTrays(full, {15, 0, 0}, next, {7, 0, 0}, [&] { ++arrived; });
  seconds(0.9f);
  EXPECT_EQ(next->localPosition(), (Vec3{30, 0, 0})) << "waits for the full tray";
  // Brings the total to 1.1 s, when the full tray has arrived and the next one has not; by 2.1 s
  // that one is in place too and the callback has run once.
  seconds(0.2f);
  EXPECT_EQ(full->localPosition(), (Vec3{15, 0, 0}));
  EXPECT_EQ(arrived, 0);
  seconds(1);
  EXPECT_EQ(next->localPosition(), (Vec3{7, 0, 0}));
  EXPECT_EQ(arrived, 1);
}

TEST_F(DropTargets, GuardFailureLeavesTheItemDraggable) {
  ObjectRef mine = makeTarget("Mine", {0, 3}, ItemType::brokenParts);
  ObjectRef other = makeTarget("Other", {0, 0}, ItemType::brokenParts);
  ObjectRef part = makeItem("Part", {-4, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  // Both targets take this kind, so the link to mine is what makes the other one refuse the part.
  part->get<FixtureItem>()->myMainObj = mine;
  controller().group = {mine, other};
  frames(1);
  drag({-4, 0}, {0, 0}, 10, false);
  EXPECT_NE(part->get<FixtureItem>(), nullptr);
  EXPECT_EQ(other->get<FixtureTarget>()->completedTask, 0);
  // ...and can be dragged on to its own spot.
  for (int i = 1; i <= 10; ++i) pointer({0, 0.3f * static_cast<float>(i)}, true);
  // The pointer was not released in between, so ten steps of 0.3 carry the held part up to y = 3.
  EXPECT_EQ(part->get<FixtureItem>(), nullptr);
  EXPECT_EQ(mine->get<FixtureTarget>()->completedTask, 1);
}

TEST_F(DropTargets, ItemGlidingBackOverAnOpenTargetIsTakenIn) {
  ObjectRef slot = makeTarget("Slot", {0, 0}, ItemType::brokenParts);
  ObjectRef part = makeItem("Part", {-3, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  part->get<FixtureItem>()->myMainObj = slot;
  controller().group = {slot};
  frames(1);
  drag({-3, 0}, {3, 0});  // let go past the slot: it glides home through it
  seconds(0.6f);
  EXPECT_EQ(part->get<FixtureItem>(), nullptr);
  EXPECT_EQ(slot->get<FixtureTarget>()->completedTask, 1);
}

TEST_F(DropTargets, DifferentKindCausesNoReaction) {
  ObjectRef slot = makeTarget("Slot", {0, 0}, ItemType::NewParts);
  ObjectRef part = makeItem("Part", {-3, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  // The link names the slot, yet the kinds differ, and that is enough to refuse the part.
  part->get<FixtureItem>()->myMainObj = slot;
  frames(1);
  drag({-3, 0}, {0, 0}, 10, false);
  EXPECT_NE(part->get<FixtureItem>(), nullptr);
}

// Two parts of a group: placed less than 1.5 s apart both checks find the group complete.
struct CompletionCase {
  // Simulated seconds between the first part's release and the second drag. With 0.5 the second
  // part is in before the first check at 1.5 s, so both checks see 2 of 2; with 1.6 the first
  // check sees 1 of 2 and the second alone completes the group.
  float gap;
  int expected;
};
class CompletionChecks : public LevelFixture,
                         public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionChecks, RunOncePerCheckThatFindsTheGroupComplete) {
  ObjectRef a = makeTarget("A", {3, 2}, ItemType::brokenParts, 2);
  ObjectRef b = makeTarget("B", {3, -2}, ItemType::brokenParts, 2);
  ObjectRef pa = makeItem("PA", {-3, 2}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  ObjectRef pb = makeItem("PB", {-3, -2}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
  pa->get<FixtureItem>()->myMainObj = a;
  pb->get<FixtureItem>()->myMainObj = b;
  controller().group = {a, b};
  frames(1);
  drag({-3, 2}, {3, 2}, 5, false);
  pointer({3, 2}, false);
  seconds(GetParam().gap);
  drag({-3, -2}, {3, -2}, 5, false);
  pointer({3, -2}, false);
  seconds(3);
  EXPECT_EQ(controller().completions, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Gaps, CompletionChecks,
                         ::testing::Values(CompletionCase{0.5f, 2}, CompletionCase{1.6f, 1}));

// The fade is counted in physics steps, in single precision.
struct FadeCase {
  float step;
  // Counted after the frame in which the overlap begins. The expected values lie up to two above 1
  // / step: 1 / 0.7 is about 1.4 and gives 3, 1 / 0.2 is 5 and gives 7, 1 / 0.01 is 100 and gives
  // 102.
  int completesOnStep;
};
class FadeSteps : public LevelFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeSteps, CompletesOnTheExpectedPhysicsStep) {
  ObjectRef spot = makeTarget("Spot", {0, 0}, ItemType::Buffer);
  spot->get<FixtureTarget>()->fadeStep = GetParam().step;
  spot->get<FixtureTarget>()->completedTask = 0;
  ObjectRef tool = makeItem("Tool", {0, 0}, ItemType::Buffer, ItemWorking::BufferGrunch);
  w.frame(0.02f);  // the overlap starts: enter, no fade yet
  int step = 0;
  auto* target = spot->get<FixtureTarget>();
  // The limit of 500 ends the loop if the fade does not complete; it lies well above the longest
  // case, 102.
  while (target->fadeCompletions == 0 && step < 500) {
    w.frame(0.02f);
    ++step;
  }
  EXPECT_EQ(step, GetParam().completesOnStep);
  EXPECT_FALSE(spot->get<Collider>()->enabled());
  (void)tool;
}

INSTANTIATE_TEST_SUITE_P(Steps, FadeSteps,
                         ::testing::Values(FadeCase{0.7f, 3}, FadeCase{0.2f, 7},
                                           FadeCase{0.02f, 52}, FadeCase{0.01f, 102}));

TEST_F(DropTargets, NoFadeWhenTheToolIsOutsideTheSpotsSprite) {
  ObjectRef spot = makeTarget("Spot", {0, 0}, ItemType::Buffer);
  spot->get<Sprite>()->size = {0.4f, 0.4f};  // the area is bigger than the picture
  makeItem("Tool", {0.6f, 0}, ItemType::Buffer, ItemWorking::BufferGrunch);
  for (int i = 0; i < 20; ++i) w.frame(0.02f);
  // Shows that the two did overlap; without it the alpha check would pass even if the tool had
  // missed the area. The tool sits at 0.6, while the picture reaches 0.2 from its centre.
  EXPECT_GT(spot->get<FixtureTarget>()->stays, 0);
  EXPECT_EQ(spot->get<Sprite>()->alpha(), 1.0f);
}

}  // namespace
}  // namespace fb::test
