// The mobile items' press and release reactions.
#include "tests/levels/mobile/mobile_fixture.h"

namespace fb::test {
using namespace fb::mobile;
namespace {

using MobileItems = MobileBench;

// The tray starts outside at x = 16.74 and the first press brings it in. A later press sends it to
// the same point, so it stays put. The slot shows only while its part is held.
TEST_F(MobileItems, EveryPressOfABrokenPartSendsTheTrayToItsPlace) {
  MOBILEManager& m = level();
  CollisionMobile& slot = spot("Slot", {0, 0}, ItemType::brokenParts, 1, m.tray);
  slot.object().get<Sprite>()->visible = false;
  slot.object().get<Collider>()->setEnabled(false);
  item("Broken Chip", {-4, 2}, ItemType::brokenParts, ItemWorking::BrokenTrayParts,
       slot.object().ref());
  frames(1);
  // The slot was hidden and closed above, so the press alone makes it visible and able to take the
  // part.
  pointer({-4, 2}, true);
  EXPECT_TRUE(colliderOn(slot.object().ref()));
  EXPECT_TRUE(slot.object().get<Sprite>()->visible);
  pointer({-4, 2}, false);  // let go away from its slot: the slot hides again
  EXPECT_FALSE(colliderOn(slot.object().ref()));
  EXPECT_FALSE(slot.object().get<Sprite>()->visible);
  seconds(1.1f);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{7.33f, -0.45f, 0}));
  tap({-4, 2});
  seconds(1);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{7.33f, -0.45f, 0}));
}

// The two belts name the same spot but treat it differently. The old belt's press acts on the hint
// animators and the arrow, the new belt's on the spot's own sprite and animator.
TEST_F(MobileItems, BeltsReverseTheHintsAndNewBeltsShowTheirSpotWithoutATest) {
  MOBILEManager& m = level();
  ObjectRef hints = thing("Hints");
  // The animator sits on a child of the object given as IndicatorAnim, so the belt has to reach
  // below that object to stop it.
  ObjectRef glow = thing("Glow", {}, hints);
  glow->add<Animator>();
  ObjectRef spotPicture = pressable("Belt Spot", {4, 4});
  spotPicture->get<Sprite>()->visible = false;
  // Sprite and animator both start off, so the press has to turn on each of them.
  spotPicture->add<Animator>().setEnabled(false);
  Drag_Mobile& belt = item("Belt", {-4, 0}, ItemType::Belts, ItemWorking::BeltColl, spotPicture);
  belt.IndicatorAnim = hints;
  Drag_Mobile& newBelt =
      item("New Belt", {4, -3}, ItemType::newBelts, ItemWorking::newBeltsColl, spotPicture);
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_FALSE(glow->get<Animator>()->enabled());  // the press stops the hint
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  pointer({-4, 0}, false);
  EXPECT_TRUE(glow->get<Animator>()->enabled());  // and the release starts it
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());

  pointer({4, -3}, true);
  EXPECT_TRUE(spotPicture->get<Sprite>()->visible);
  EXPECT_TRUE(spotPicture->get<Animator>()->enabled());
  pointer({4, -3}, false);
  EXPECT_FALSE(spotPicture->get<Sprite>()->visible);
  EXPECT_FALSE(spotPicture->get<Animator>()->enabled());
  EXPECT_TRUE(colliderOn(spotPicture));  // its collider is not touched
  // An empty spot is a scene error: it warns instead of failing.
  newBelt.myMainObj = {};
  tap({4, -3});
  EXPECT_FALSE(w.log().lines(LogKind::Warning).empty());
}

// Items that name no spot run only the rows marked always.
struct RowCase {
  const char* name;
  ItemType type;
  ItemWorking working;
  // When false, the item gets an empty ObjectRef as its spot.
  bool withSpot;
  bool indicatorWhileHeld;
  bool arrowWhileHeld;
};
class PressRows : public MobileBench, public ::testing::WithParamInterface<RowCase> {};

TEST_P(PressRows, ShowTheirHintWhileHeld) {
  const RowCase& c = GetParam();
  MOBILEManager& m = level();
  // The spot lies far from the item and the pointer never goes there, so the release is always a
  // let-go and not a drop.
  ObjectRef target = pressable("Spot", {6, 3});
  item(c.name, {-3, -3}, c.type, c.working, c.withSpot ? target : ObjectRef{});
  frames(1);
  pointer({-3, -3}, true);
  EXPECT_EQ(m.indicator->activeSelf(), c.indicatorWhileHeld);
  EXPECT_EQ(m.ArrowIndicator->activeSelf(), c.arrowWhileHeld);
  pointer({-3, -3}, false);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  // Every row plays the release sound once, even the one without a spot.
  EXPECT_EQ(count("Hold Releasing"), 1);
}

// NoSpot repeats the NewBattery row with only the spot taken away, so its missing ring is due to
// the empty reference alone. The ring and the arrow are never expected together.
INSTANTIATE_TEST_SUITE_P(
    Rows, PressRows,
    ::testing::Values(
        RowCase{"NewBattery", ItemType::NewBattery, ItemWorking::NewBatteryColl, true, true, false},
        RowCase{"OldBattery", ItemType::NewLens, ItemWorking::NewLensCollider, true, false, true},
        RowCase{"RustRemover", ItemType::RustRemover, ItemWorking::Rust, true, true, false},
        RowCase{"NoSpot", ItemType::NewBattery, ItemWorking::NewBatteryColl, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a drop on the bin, which leaves both hints off, letting the display go elsewhere gives
// the ring back.
TEST_F(MobileItems, TheDisplayHandsTheRingToTheArrowWhileHeld) {
  MOBILEManager& m = level();
  ObjectRef bin = pressable("Bin", {-7, 0});
  item("Display", {0, 0}, ItemType::RemoveDisplay, ItemWorking::DisplayColl, bin);
  m.indicator->setActive(true);
  frames(1);
  pointer({0, 0}, true);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  pointer({0, 0}, false);
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
}

}  // namespace
}  // namespace fb::test
