// The DSLR items' press and release reactions: holding an item shows where it goes.
#include "tests/levels/dslr/dslr_fixture.h"

namespace fb::test {
using namespace fb::dslr;
namespace {

using DslrItems = DslrBench;

// Hints that a held item shows (and hides), undone on release.
struct HintCase {
  // Names both the item and the generated test, so it has to be unique and made of letters, digits
  // or underscores only, as GoogleTest asks.
  const char* name;
  ItemType kind;
  // A pointer to member, because the case table is built before any controller exists; the test
  // applies it to its own bench's DSLRManager.
  ObjectRef DSLRManager::*shownWhileHeld;
  ObjectRef DSLRManager::*hiddenWhileHeld;  // may be null
};
class HintsWhileHeld : public DslrBench, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintsWhileHeld, ShowOnPressAndGoOnRelease) {
  const HintCase& c = GetParam();
  DSLRManager& m = level();
  ObjectRef spotObject = thing("Its Spot", {5, 5});
  item(c.name, {-3, 0}, c.kind, ItemWorking::notDefine, spotObject);
  ObjectRef shown = m.*c.shownWhileHeld;
  // Applying a null member pointer is undefined, so it is tested first. A case without a hidden
  // hint gets an empty ref, and the checks below skip it.
  ObjectRef hidden = c.hiddenWhileHeld ? m.*c.hiddenWhileHeld : ObjectRef{};
  // Switched on beforehand, so that finding it off while the item is held can only come from the
  // press.
  if (hidden) hidden->setActive(true);
  frames(1);
  pointer({-3, 0}, true);
  EXPECT_TRUE(shown->activeSelf());
  if (hidden) {
    EXPECT_FALSE(hidden->activeSelf());
  }
  // Moves with the button still down and lets go at (-2, 0), well away from the spot at (5, 5), so
  // this is a release that misses.
  pointer({-2, 0}, true);
  pointer({-2, 0}, false);
  EXPECT_FALSE(shown->activeSelf());
  if (hidden) {
    EXPECT_TRUE(hidden->activeSelf());
  }
  EXPECT_EQ(count("Hold Releasing"), 1);
}

// camIndicator is used both ways: the old lens hides it while held and the new lens shows it. The
// wire ends and the new lens hide nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HintsWhileHeld,
    ::testing::Values(
        HintCase{"Cover", ItemType::CamerBack, &DSLRManager::ArrowIndicator,
                 &DSLRManager::indicator},
        HintCase{"RedEnd", ItemType::RedWire, &DSLRManager::smallArrow, nullptr},
        HintCase{"BlueEnd", ItemType::BlueWire, &DSLRManager::smallLeftArrow, nullptr},
        HintCase{"OldLens", ItemType::Lens, &DSLRManager::camArrow, &DSLRManager::camIndicator},
        HintCase{"NewLens", ItemType::NewLens, &DSLRManager::camIndicator, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A hint the scene left empty skips its step with a warning that names the controller's field,
// as the scene file fills it.
TEST_F(DslrItems, AnEmptyHintIsNamedByItsFieldInTheWarning) {
  DSLRManager& m = level();
  m.smallArrow = {};
  ObjectRef spotObject = thing("Its Spot", {5, 5});
  item("RedEnd", {-3, 0}, ItemType::RedWire, ItemWorking::notDefine, spotObject);
  frames(1);
  // The tap presses and releases at one point, and each half reaches for the empty hint once,
  // hence two equal warnings.
  tap({-3, 0});
  const std::vector<std::string> warnings = w.log().lines(LogKind::Warning);
  const std::vector<std::string> expected(2, "empty or dead reference: smallArrow");
  EXPECT_EQ(warnings, expected) << "one for the press, one for the release";
}

TEST_F(DslrItems, ACoverThatNamesNoSpotChangesNoHint) {
  DSLRManager& m = level();
  m.indicator->setActive(true);
  // The spot argument is left out. The same kind with a spot swaps these two hints in the case
  // table above; without one, neither changes and no game line is logged.
  item("Cover", {-3, 0}, ItemType::CamerBack, ItemWorking::collision);
  frames(1);
  tap({-3, 0});
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_TRUE(w.log().lines(LogKind::Game).empty());
}

TEST_F(DslrItems, TheCoverSaysIndicatorWhenPressed) {
  // The bin gives the cover a spot, which the press needs before it logs its line. The pointer is
  // never released here, so the line comes from the press alone.
  item("Cover", {-3, 0}, ItemType::CamerBack, ItemWorking::collision, thing("Bin"));
  frames(1);
  pointer({-3, 0}, true);
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>{"indicator"});
}

// A part's spot shows only while the part is held; let go away from it, the spot hides again.
struct SpotCase {
  const char* name;
  ItemType kind;
  bool slidesTheTray;
};
class SpotsWhileHeld : public DslrBench, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SpotsWhileHeld, RevealOnPressConcealOnRelease) {
  const SpotCase& c = GetParam();
  DSLRManager& m = level();
  CollisionHandler& target = spot("Spot", {5, 3}, ItemType::notDefine);
  ObjectRef s = target.object().ref();
  // Picture, collider and animator all start off, so the press has to turn on each of the three
  // and the release has to turn each off again.
  s->get<Sprite>()->visible = false;
  s->get<Collider>()->setEnabled(false);
  s->get<Animator>()->setEnabled(false);
  item(c.name, {-3, 0}, c.kind, ItemWorking::notDefine, s);
  frames(1);
  pointer({-3, 0}, true);
  EXPECT_TRUE(s->get<Sprite>()->visible);
  EXPECT_TRUE(colliderOn(s));
  EXPECT_TRUE(s->get<Animator>()->enabled());
  pointer({-1, 0}, true);
  pointer({-1, 0}, false);
  EXPECT_FALSE(s->get<Sprite>()->visible);
  EXPECT_FALSE(colliderOn(s));
  EXPECT_FALSE(s->get<Animator>()->enabled());
  // Gives the tray time to finish its slide before its place is read.
  seconds(1);
  const Vec3 trayAt = m.tray->localPosition();
  // Compares two booleans, so it checks both directions: a broken part must bring the tray to x
  // 6.69, and the other kinds must not leave it there.
  EXPECT_EQ(trayAt == (Vec3{6.69f, 0, 0}), c.slidesTheTray);
  // Pressed again once the tray is in: it stays where it is.
  tap({-3, 0});
  // Waits as long as the first slide was given, so a second slide would show as a changed
  // position.
  seconds(1);
  EXPECT_EQ(m.tray->localPosition(), trayAt);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpotsWhileHeld,
                         ::testing::Values(SpotCase{"BrokenPart", ItemType::brokenParts, true},
                                           SpotCase{"NewPart", ItemType::NewParts, false},
                                           SpotCase{"TrayScrew", ItemType::NailTray, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DslrItems, ToolsSwitchTheirHintAnimationsAndTheBufferKeepsSpinning) {
  ObjectRef hints = thing("Spots");
  for (int i = 0; i < 2; ++i) thing("Hint", {}, hints)->add<Animator>().setEnabled(false);
  // A child without an Animator sits among the hints, so a tool has to step over it and still
  // switch the others.
  thing("No Animator", {}, hints);
  Drag_DSLR& buffer = item("Buffer", {-3, 0}, ItemType::Buffer, ItemWorking::BufferGrunch);
  buffer.IndicatorAnim = hints;
  buffer.object().add<Animator>().setEnabled(false);
  Drag_DSLR& gun = item("Gun", {3, 0}, ItemType::SolderingGun, ItemWorking::SolderingParts);
  gun.IndicatorAnim = hints;
  const ObjectRef bufferObject = buffer.object().ref();
  // Reads only the first two children; the third has no Animator to ask.
  auto hintsOn = [&] {
    return hints->children()[0]->get<Animator>()->enabled() &&
           hints->children()[1]->get<Animator>()->enabled();
  };
  frames(1);
  pointer({-3, 0}, true);  // no spot named: the tool rows run always
  EXPECT_TRUE(hintsOn());
  EXPECT_TRUE(bufferObject->get<Animator>()->enabled());
  pointer({-3, 0}, false);
  // The release stops the shared hints but not the buffer's own Animator, which started off and
  // was turned on by the press.
  EXPECT_FALSE(hints->children()[0]->get<Animator>()->enabled());
  EXPECT_TRUE(bufferObject->get<Animator>()->enabled());
  seconds(0.6f);
  pointer({3, 0}, true);
  EXPECT_TRUE(hintsOn());
  pointer({3, 0}, false);
  EXPECT_FALSE(hintsOn());
  // Pressing and releasing the gun works the same hints and leaves the buffer's own animation
  // running too.
  EXPECT_TRUE(bufferObject->get<Animator>()->enabled());
}

}  // namespace
}  // namespace fb::test
