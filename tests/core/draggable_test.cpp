#include "tests/core/fixture_level.h"

#include "core/item_shadow.h"

namespace fb::test {
namespace {

using Draggable = LevelFixture;

TEST_F(Draggable, UnderTheDragLockPressDragReleaseChangeOnlyStopAndRestoreOrders) {
  ObjectRef o = makeItem("Item", {1, 1}, ItemType::Lens, ItemWorking::LensColl, 3);
  makeChild(o, 4);
  frames(1);
  auto* item = o->get<FixtureItem>();
  o->get<Sprite>()->order = 10;  // some other script changed it
  DragLock::isDrag = true;
  pointer({1, 1}, true);
  EXPECT_FALSE(item->stop);
  pointer({3, 2}, true);
  pointer({3, 2}, false);
  EXPECT_TRUE(item->stop);
  EXPECT_EQ(o->worldPosition(), (Vec3{1, 1, 0}));
  // No home is recorded under the lock, and the second that passes below shows that no glide
  // starts later either.
  EXPECT_FALSE(item->positionSet);
  EXPECT_EQ(o->get<Sprite>()->order, 3);  // start-up order, not 10
  EXPECT_EQ(o->children()[0]->get<Sprite>()->order, 4);
  EXPECT_EQ(item->presses + item->releases, 0);
  EXPECT_TRUE(w.log().lines(LogKind::Sound).empty());
  seconds(1);
  EXPECT_EQ(o->worldPosition(), (Vec3{1, 1, 0}));
}

TEST_F(Draggable, LiftIsRelativeButReleaseRestoresStartUpOrders) {
  ObjectRef o = makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl, 3);
  ObjectRef child = makeChild(o, 5);
  frames(1);
  o->get<Sprite>()->order = 10;
  pointer({0, 0}, true);
  // Both go up by 50 from their value at the press, 10 to 60 and 5 to 55, but the release puts
  // back 3, the start-up order, and not 60 - 50 = 10.
  EXPECT_EQ(o->get<Sprite>()->order, 60);
  EXPECT_EQ(child->get<Sprite>()->order, 55);
  pointer({0, 0}, false);
  EXPECT_EQ(o->get<Sprite>()->order, 3);
  EXPECT_EQ(child->get<Sprite>()->order, 5);
}

TEST_F(Draggable, ItemWithoutOwnSpriteLiftsNothingButStillGlidesBack) {
  ObjectRef o = makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl);
  // Has to come before the first frame, so that start-up already finds no sprite.
  w.destroyComponent(*o->get<Sprite>());
  ObjectRef child = makeChild(o, 5);
  frames(1);
  pointer({0, 0}, true);
  EXPECT_EQ(child->get<Sprite>()->order, 5);
  pointer({2, 0}, true);
  pointer({2, 0}, false);
  seconds(0.5f);
  EXPECT_EQ(o->worldPosition(), (Vec3{0, 0, 0}));
}

// The shadow under an item: just behind its picture, further off while it is held, and fading
// with it, also once the item's script is switched off (a part that fades after it is fitted).
TEST_F(Draggable, ShadowSitsBehindLiftsWhileHeldAndFadesWithTheItem) {
  ObjectRef o = makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl, 3);
  frames(1);
  ObjectRef shadow;
  for (const ObjectRef& child : o->children())
    if (child->get<ItemShadow>()) shadow = child;
  ASSERT_TRUE(shadow);
  const auto offset = [&] { return shadow->worldPosition() - o->worldPosition(); };
  frames(1);
  const Vec3 resting = offset();
  EXPECT_EQ(shadow->get<Sprite>()->image, o->get<Sprite>()->image);
  EXPECT_EQ(shadow->get<Sprite>()->order, 2);
  EXPECT_GT(resting.x, 0);
  EXPECT_LT(resting.y, 0);

  pointer({0, 0}, true);
  pointer({1, 1}, true);
  frames(1);
  EXPECT_EQ(shadow->get<Sprite>()->order, 52) << "still just behind the lifted item";
  EXPECT_GT(offset().x, resting.x);
  EXPECT_LT(offset().y, resting.y);
  pointer({1, 1}, false);

  o->get<FixtureItem>()->setEnabled(false);
  o->get<Sprite>()->setAlpha(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(shadow->get<Sprite>()->alpha(), 0.15f);
  EXPECT_NEAR(offset().y, resting.y, 1e-5f);
}

TEST_F(Draggable, HomeIsWhereTheFirstAcceptedPressFoundIt) {
  ObjectRef o = makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl);
  frames(1);
  o->setWorldPosition({2, 1, 0});  // moved by a sliding tray before the first press
  drag({2, 1}, {4, -1});
  seconds(0.5f);
  EXPECT_EQ(o->worldPosition(), (Vec3{2, 1, 0}));
  // A second press elsewhere does not move home.
  o->setWorldPosition({-3, 0, 0});
  drag({-3, 0}, {-4, 0});
  seconds(0.5f);
  // Home is still (2, 1) from the first press; taking it anew would give (-3, 0).
  EXPECT_EQ(o->worldPosition(), (Vec3{2, 1, 0}));
}

// A new part tapped while its tray slides in goes home to where it rests once the tray has
// arrived, whether the tap caught it part-way or still past the screen's edge (x 8.85).
TEST_F(Draggable, HomeIsTheItemsPlaceInItsTrayOnceTheTrayHasArrived) {
  for (const float pressAt : {0.4f, 0.05f}) {  // seconds into the tray's 1 s slide
    SCOPED_TRACE(pressAt);
    ObjectRef tray = w.create("Tray");
    tray->setWorldPosition({10, 0, 0});
    ObjectRef o = makeItem("Part", {10, 1.95f}, ItemType::Lens, ItemWorking::LensColl);
    o->setParent(tray);
    frames(1);
    w.tween(TweenKind::MoveWorld, tray, {7.16f, 0, 0}, 1.0f);
    seconds(pressAt);
    const Vec2 caught = o->worldPosition().xy();
    ASSERT_GT(caught.x, 7.5f);
    pointer(caught, true);
    pointer(caught, false);
    seconds(1.5f);
    EXPECT_NEAR(o->worldPosition().x, 7.16f, 1e-4f);
    EXPECT_NEAR(o->worldPosition().y, 1.95f, 1e-4f);
    EXPECT_NEAR(o->get<FixtureItem>()->Location.x, 7.16f, 0.2f);
    w.destroy(tray);
    frames(1);
  }
}

TEST_F(Draggable, PressAndReleaseInPlaceGlidesToWhereItIsWithTheSound) {
  w.create("Audio")->add<AudioManager>();  // a sound service with an empty registry
  makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl);
  frames(1);
  pointer({0, 0}, true);
  pointer({0, 0}, false);
  // The glide is started even over no distance. The sound shows up through the empty registry,
  // which turns the request into a log line.
  EXPECT_EQ(w.runningTweens(), 1u);
  EXPECT_EQ(w.log().lines(LogKind::Game),
            std::vector<std::string>{"Sound Hold Releasing not found"});
}

TEST_F(Draggable, NoGlideBackAfterATargetDisabledTheCollider) {
  ObjectRef o = makeItem("Wire End", {-3, 0}, ItemType::RedWire, ItemWorking::RedColl);
  makeTarget("Contact", {2, 0}, ItemType::RedWire);
  frames(1);
  drag({-3, 0}, {2, 0});
  auto* item = o->get<FixtureItem>();
  ASSERT_NE(item, nullptr);  // still draggable: only its collider was switched off
  EXPECT_EQ(item->releases, 1);
  seconds(1);
  // It stays at the drop point although the release was counted; a glide would have taken it back
  // towards (-3, 0).
  EXPECT_EQ(o->worldPosition(), (Vec3{2, 0, 0}));
}

TEST_F(Draggable, EventsAreRaisedForSubscribers) {
  ObjectRef o = makeItem("Item", {0, 0}, ItemType::Lens, ItemWorking::LensColl);
  frames(1);
  auto* item = o->get<FixtureItem>();
  std::vector<std::string> seen;
  item->ActionDownEvent.subscribe([&] { seen.push_back("down"); });
  const auto move = item->ActionMoveEvent.subscribe([&] { seen.push_back("move"); });
  item->ActionUpEvent.subscribe([&] { seen.push_back("up"); });
  pointer({0, 0}, true);
  pointer({1, 0}, true);
  // The handle from subscribe removes that one handler, so the move to (2, 0) adds nothing and a
  // single move is seen.
  item->ActionMoveEvent.unsubscribe(move);
  pointer({2, 0}, true);
  pointer({2, 0}, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "move", "up"}));
}

TEST_F(Draggable, PrintPosLogsTheLocalPositionWithOneDecimal) {
  ObjectRef o = makeItem("Item", {1.26f, -2}, ItemType::Lens, ItemWorking::LensColl);
  o->get<FixtureItem>()->printPos = true;
  frames(1);
  ASSERT_FALSE(w.log().lines(LogKind::Game).empty());
  EXPECT_EQ(w.log().lines(LogKind::Game).back(), "(1.3, -2.0, 0.0)");
}

}  // namespace
}  // namespace fb::test
