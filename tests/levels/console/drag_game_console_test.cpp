// The game console items' press and release reactions: holding an item shows where it goes.
#include "shell/settinghandler.h"
#include "tests/levels/console/console_fixture.h"

namespace fb::test {
using namespace fb::console;
namespace {

using ConsoleItems = ConsoleBench;

// Hints that a held item shows (and hides), undone on release.
struct HintCase {
  // Serves both as the scene object's name and as the suffix of the generated test's name, so it
  // must be unique in the table and hold only letters and digits.
  const char* name;
  ItemType kind;
  // A pointer to member, because the table is built without any manager; each test applies it to
  // the manager of its own level with m.*.
  ObjectRef GameConsoleManager::*shownWhileHeld;
  ObjectRef GameConsoleManager::*hiddenWhileHeld;  // may be null
};
class HintsWhileHeld : public ConsoleBench, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintsWhileHeld, ShowOnPressAndGoOnRelease) {
  const HintCase& c = GetParam();
  GameConsoleManager& m = level();
  // At {5, 5} the place lies well away from the path from {-3, 0} to {-2, 0}, so the item is held
  // and let go without ever reaching it.
  const ObjectRef itsPlace = thing("Its Place", {5, 5});
  item(c.name, {-3, 0}, c.kind, ItemWorking::notDefine, itsPlace);
  const ObjectRef shown = m.*c.shownWhileHeld;
  const ObjectRef hidden = c.hiddenWhileHeld ? m.*c.hiddenWhileHeld : ObjectRef{};
  // Switched on before the press, since otherwise the check that holding the item hides it would
  // pass with nothing having happened.
  if (hidden) hidden->setActive(true);
  frames(1);
  pointer({-3, 0}, true);
  EXPECT_TRUE(shown->activeSelf());
  if (hidden) {
    EXPECT_FALSE(hidden->activeSelf());
  }
  // One unit of drag comes before the release, so the hints are judged after a real move and not
  // after a mere click.
  pointer({-2, 0}, true);
  pointer({-2, 0}, false);
  EXPECT_FALSE(shown->activeSelf());
  if (hidden) {
    EXPECT_TRUE(hidden->activeSelf());
  }
  EXPECT_EQ(count("Hold Releasing"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HintsWhileHeld,
    ::testing::Values(
        HintCase{"Cover", ItemType::CamerBack, &GameConsoleManager::ArrowIndicator,
                 &GameConsoleManager::indicator},
        HintCase{"RedEnd", ItemType::RedWire, &GameConsoleManager::smallArrow, nullptr},
        HintCase{"BlueEnd", ItemType::BlueWire, &GameConsoleManager::smallLeftArrow, nullptr},
        HintCase{"OldLens", ItemType::Lens, &GameConsoleManager::camArrow,
                 &GameConsoleManager::camIndicator},
        HintCase{"LensCap", ItemType::NewLens, &GameConsoleManager::ArrowIndicator,
                 &GameConsoleManager::indicator},
        HintCase{"NewProtector", ItemType::NewProtector, &GameConsoleManager::smallArrowRight,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The item is made without a place as its last argument. Its kind is the one that swaps the
// indicator for the arrow in the table above, so the missing place is the only thing that can keep
// both hints as they were.
TEST_F(ConsoleItems, ACoverThatNamesNoBinChangesNoHintAndWritesNothing) {
  GameConsoleManager& m = level();
  m.indicator->setActive(true);
  item("Cover", {-3, 0}, ItemType::CamerBack, ItemWorking::collision);
  frames(1);
  pointer({-3, 0}, true);
  pointer({0, 0}, true);
  pointer({0, 0}, false);
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_TRUE(w.log().lines(LogKind::Game).empty());
  // The item was let go at {0, 0}; 0.6 seconds is enough for it to be back exactly at its start,
  // which a part that had been taken would not be.
  seconds(0.6f);
  EXPECT_EQ(w.findPath("Cover")->worldPosition(), (Vec3{-3, 0, 0}));
}

// Pressing and letting go of a part without dropping it: its place shows, then hides again.
struct PlaceCase {
  const char* name;
  ItemType kind;
};
class PlacesWhileHeld : public ConsoleBench, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlacesWhileHeld, RevealOnPressConcealOnRelease) {
  const PlaceCase& c = GetParam();
  CollisionGameConsole& place = spot("Place", {5, 3}, c.kind);
  // Collider, sprite and animator are all switched off by hand first, so each of the three checks
  // after the press sees a real change.
  place.object().get<Collider>()->setEnabled(false);
  place.object().get<Sprite>()->visible = false;
  place.object().get<Animator>()->setEnabled(false);
  item(c.name, {-3, 0}, c.kind, ItemWorking::notDefine, place.object().ref());
  frames(1);
  pointer({-3, 0}, true);
  EXPECT_TRUE(colliderOn(place.object().ref()));
  EXPECT_TRUE(place.object().get<Sprite>()->visible);
  EXPECT_TRUE(place.object().get<Animator>()->enabled());
  // Released at the point of the press: the part never comes near {5, 3}, so the concealment comes
  // from the release alone and not from a drop.
  pointer({-3, 0}, false);
  EXPECT_FALSE(colliderOn(place.object().ref()));
  EXPECT_FALSE(place.object().get<Sprite>()->visible);
  EXPECT_FALSE(place.object().get<Animator>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlacesWhileHeld,
                         ::testing::Values(PlaceCase{"BrokenPart", ItemType::brokenParts},
                                           PlaceCase{"NewPart", ItemType::NewParts},
                                           PlaceCase{"TrayScrew", ItemType::NailTray},
                                           PlaceCase{"SecondBrokenPart", ItemType::brokenMore},
                                           PlaceCase{"SecondNewPart", ItemType::NewMore}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleItems, ABrokenPartPressedUnderTheDragLockNeitherShowsItsPocketNorMovesTheTray) {
  GameConsoleManager& m = level();
  CollisionGameConsole& pocket = spot("Pocket", {0, 0}, ItemType::brokenParts, 1, m.tray);
  pocket.object().get<Collider>()->setEnabled(false);
  item("Broken Part", {-3, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts,
       pocket.object().ref());
  frames(1);
  // The lock is a static flag read at the press. The same part and pocket are used with it set and
  // then cleared, so the lock is the only difference between the two halves.
  Settinghandler::isDrag = true;
  pointer({-3, 0}, true);
  // Longer than the slide needs, as the second half shows by finding the tray at 8.43 after 1.05
  // seconds. A tray still at 15.55 therefore never started to move.
  seconds(1.1f);
  pointer({-3, 0}, false);
  EXPECT_FALSE(colliderOn(pocket.object().ref()));
  EXPECT_EQ(m.tray->localPosition(), (Vec3{15.55f, 0, 0}));

  Settinghandler::isDrag = false;
  pointer({-3, 0}, true);
  EXPECT_TRUE(colliderOn(pocket.object().ref()));
  // The pointer is still down here, so the tray slides in on the press and does not wait for the
  // release.
  seconds(1.05f);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{8.43f, 0, 0}));
}

}  // namespace
}  // namespace fb::test
