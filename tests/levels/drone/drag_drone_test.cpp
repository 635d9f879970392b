// The drone items' press and release reactions: what holding each kind shows, and what letting
// go undoes.
#include "tests/levels/drone/drone_fixture.h"

namespace fb::test {
using namespace fb::drone;
namespace {

using DroneItems = DroneBench;

// A kind whose hint shows while the item is held and goes on release.
struct HintCase {
  // One row checks one hint, so a kind that changes two of them, such as Lens, has two rows.
  ItemType kind;
  ObjectRef DroneManager::*hint;
  bool shownWhileHeld;  // false: hidden while held, shown after (the lens ring)
};

class HeldHints : public DroneBench, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HeldHints, ShowWhileHeldOnlyForAnItemThatNamesItsPlace) {
  const HintCase& c = GetParam();
  DroneManager& m = level();
  ObjectRef hint = m.*c.hint;
  // Starts the hint in the state opposite to the one expected while held, so the press has to
  // change it and the release has to change it back.
  hint->setActive(!c.shownWhileHeld);
  CollisionDrone& place = spot("Its Place", {6, 3}, c.kind);
  item("Named", {-4, 0}, c.kind, ItemWorking::notDefine, place.object().ref());
  // Has the same kind as the first item but no place, so the two differ only in what the reaction
  // depends on. It is tried second, after the hint has returned to its first state.
  item("Unnamed", {4, 0}, c.kind, ItemWorking::notDefine);
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_EQ(hint->activeSelf(), c.shownWhileHeld);
  // The release is at the point of the press, far from the place at {6, 3}, so no drop can be what
  // changes the hint.
  pointer({-4, 0}, false);
  EXPECT_EQ(hint->activeSelf(), !c.shownWhileHeld);
  pointer({4, 0}, true);
  EXPECT_EQ(hint->activeSelf(), !c.shownWhileHeld);  // no place named: nothing changes
  pointer({4, 0}, false);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HeldHints,
    ::testing::Values(HintCase{ItemType::CamerBack, &DroneManager::ArrowIndicator, true},
                      HintCase{ItemType::RedWire, &DroneManager::smallArrow, true},
                      HintCase{ItemType::BlueWire, &DroneManager::smallLeftArrow, true},
                      HintCase{ItemType::Lens, &DroneManager::camArrow, true},
                      HintCase{ItemType::Lens, &DroneManager::camIndicator, false},
                      HintCase{ItemType::NewLens, &DroneManager::indicator, true},
                      HintCase{ItemType::NewProtector, &DroneManager::ArrowIndicator, true},
                      HintCase{ItemType::NewProtector, &DroneManager::indicator, false},
                      HintCase{ItemType::keyRemover, &DroneManager::indicator, true}),
    [](const auto& info) {
      // The index is added because Lens and NewProtector appear twice, and two tests of one suite
      // may not share a name.
      return std::string(kItemTypeNames[static_cast<size_t>(info.param.kind)]) +
             std::to_string(info.index);
    });

TEST_F(DroneItems, TheCoverStopsItsOwnAnimationWhileHeldAndLeavesTheRingAlone) {
  DroneManager& m = level();
  CollisionDrone& bin = spot("Bin", {6, 3}, ItemType::CamerBack);
  Drag_Drone& cover =
      item("Cover", {-4, 0}, ItemType::CamerBack, ItemWorking::collision, bin.object().ref());
  // Added by hand to give the cover an animation of its own to stop; it has to be running again
  // after the release.
  cover.object().add<Animator>();
  // Switched on first to show that this kind leaves it alone; a held Lens hides camIndicator and a
  // held NewProtector hides this one.
  m.indicator->setActive(true);
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_FALSE(cover.object().get<Animator>()->enabled());
  EXPECT_TRUE(m.indicator->activeSelf());
  pointer({-4, 0}, false);
  EXPECT_TRUE(cover.object().get<Animator>()->enabled());
}

// Parts whose place shows while held and whose press may slide a tray in.
struct PlaceCase {
  ItemType kind;
  // Says which of the manager's trays the press moves. A null pointer skips the tray checks, so
  // those rows only test the place.
  ObjectRef DroneManager::*slidingTray;  // nullptr: no tray moves
};

class HeldParts : public DroneBench, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HeldParts, RevealTheirPlaceWhileHeldAndSlideTheirTrayIn) {
  const PlaceCase& c = GetParam();
  DroneManager& m = level();
  CollisionDrone& place = spot("Its Place", {6, 3}, c.kind);
  // Sprite, collider and animator are switched off beforehand, so that the press has to turn on
  // all three and the release has to turn them off again.
  place.object().get<Sprite>()->visible = false;
  place.object().get<Collider>()->setEnabled(false);
  place.object().get<Animator>()->setEnabled(false);
  Drag_Drone& part = item("Part", {-4, 0}, c.kind, ItemWorking::notDefine, place.object().ref());
  const ObjectRef p = place.object().ref();
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_TRUE(p->get<Sprite>()->visible);
  EXPECT_TRUE(colliderOn(p));
  EXPECT_TRUE(p->get<Animator>()->enabled());
  pointer({-4, 0}, false);
  EXPECT_FALSE(p->get<Sprite>()->visible);
  EXPECT_FALSE(colliderOn(p));
  EXPECT_FALSE(p->get<Animator>()->enabled());
  // The press alone started the slide, and it goes on after the release; 1.1 seconds is enough for
  // it to end.
  seconds(1.1f);
  if (c.slidingTray) {
    // Every press sends the tray to the same place; once there it stays.
    EXPECT_EQ((m.*c.slidingTray)->localPosition(), (Vec3{8.43f, 0, 0}));
    // Put back by hand so that the second tap is sure to hit the part wherever the first release
    // left it. The tray gets the same target again and must not move past 8.43.
    part.object().setWorldPosition({-4, 0, 0});
    tap(Vec2{-4, 0});
    seconds(1.1f);
    EXPECT_EQ((m.*c.slidingTray)->localPosition(), (Vec3{8.43f, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeldParts,
                         ::testing::Values(PlaceCase{ItemType::brokenParts, &DroneManager::tray},
                                           PlaceCase{ItemType::NewParts, nullptr},
                                           PlaceCase{ItemType::NailTray, nullptr},
                                           PlaceCase{ItemType::brokenMore,
                                                     &DroneManager::brokenMoreTray},
                                           PlaceCase{ItemType::NewMore, nullptr}),
                         [](const auto& info) {
                           // Each kind appears once here, so the name needs no index. The names
                           // are looked up by the enum's value, so that table has to keep the
                           // enum's order.
                           return std::string(kItemTypeNames[static_cast<size_t>(info.param.kind)]);
                         });

TEST_F(DroneItems, ToolsRunTheirSpotsHintsOnlyWhileHeldAndTheBufferKeepsSpinning) {
  DroneManager& m = level();
  ObjectRef spots = thing("Spots");
  // Two animated children and one without an animator share a parent that both tools use as
  // IndicatorAnim, so either tool can start and stop the same hints.
  for (int i = 0; i < 2; ++i) thing("Spot " + std::to_string(i), {}, spots)->add<Animator>();
  thing("Label", {}, spots);  // a child without an animator is skipped
  for (const ObjectRef& s : spots->children())
    if (auto* a = s->get<Animator>()) a->setEnabled(false);
  CollisionDrone& rust = spot("Rust", {6, 3}, ItemType::RustRemover);
  Drag_Drone& remover =
      item("Remover", {-4, 0}, ItemType::RustRemover, ItemWorking::Rust, rust.object().ref());
  remover.IndicatorAnim = spots;
  Drag_Drone& buffer = item("Buffer", {4, 0}, ItemType::Buffer, ItemWorking::BufferGrunch);
  buffer.IndicatorAnim = spots;
  // Off at the start, so that it can be seen to come on with the first press. The release stops
  // the spots' hints but leaves this animator running.
  buffer.object().add<Animator>().setEnabled(false);
  // Looks only at the first child, which stands for the group; the children are read again at each
  // call, so the lambda gives the current state.
  auto hinting = [&] { return spots->children()[0]->get<Animator>()->enabled(); };
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_TRUE(hinting());
  pointer({-4, 0}, false);
  EXPECT_FALSE(hinting());
  pointer({4, 0}, true);
  EXPECT_TRUE(hinting());
  EXPECT_TRUE(buffer.object().get<Animator>()->enabled());
  pointer({4, 0}, false);
  EXPECT_FALSE(hinting());
  EXPECT_TRUE(buffer.object().get<Animator>()->enabled());
  EXPECT_FALSE(m.indicator->activeSelf());
}

// The grease place at {6, 3} is named but never reached: the press starts the speaker's animator,
// and a release on the same spot, with no drop, has to stop it.
TEST_F(DroneItems, TheSpeakerIsAnimatedExactlyWhileAGreaseItemIsHeld) {
  DroneManager& m = level();
  CollisionDrone& place = spot("Grease Place", {6, 3}, ItemType::greese);
  item("Grease Tube", {-4, 0}, ItemType::greese, ItemWorking::greeseColl, place.object().ref());
  frames(1);
  pointer({-4, 0}, true);
  EXPECT_TRUE(m.speakerUnit->get<Animator>()->enabled());
  pointer({-4, 0}, false);
  EXPECT_FALSE(m.speakerUnit->get<Animator>()->enabled());
}

}  // namespace
}  // namespace fb::test
