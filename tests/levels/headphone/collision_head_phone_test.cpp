// The headphone level's drop targets and item reactions: the pad bin that stays open and counts
// to two, the old speaker that leaves with the key remover, the grease gun's seat, the new
// speaker's place, the new pads' places, and what holding each item shows.
#include "shell/settinghandler.h"
#include "tests/levels/headphone/headphone_fixture.h"

namespace fb::test {
using namespace fb::headphone;
namespace {

using HeadphoneTargets = HeadphoneBench;

// Two pads are enough whatever number the spot was given. The second one brings the key remover,
// and the third brings it again with its sound, because the count runs on past two and the
// collider stays enabled.
TEST_F(HeadphoneTargets, TheBinCountsTwoPadsBeforeTheKeyRemoverAndRepeatsItAfterwards) {
  // Its own required count is not what it waits for.
  CollisionHeadPhone& bin = spot("Pad Bin", {6, 0}, ItemType::NewProtector, 5);
  std::vector<ObjectRef> pads;
  // The pads start at x -6, -4 and -2. Two of them reach the count, and the third shows what
  // happens beyond it.
  for (int i = 0; i < 3; ++i)
    pads.push_back(item("Pad " + std::to_string(i + 1), {-6.0f + 2.0f * static_cast<float>(i), -3},
                        ItemType::NewProtector, ItemWorking::NewProColl, bin.object().ref())
                       .object()
                       .ref());
  frames(1);
  HeadPhoneManager& m = level();
  // The fixture parks the remover at (14, -2). This copy lets the first check prove that one pad
  // alone does not move it.
  const Vec3 away = m.keyRemover->worldPosition();

  ASSERT_TRUE(dragOnto(pads[0], bin.object().ref()));
  // Positions are compared exactly, so the wait must outlast the whole flight; a shorter one would
  // catch the pad on its way.
  seconds(1.1f);
  EXPECT_EQ(bin.completedTask, 1);
  EXPECT_EQ(m.keyRemover->worldPosition(), away);
  EXPECT_EQ(pads[0]->localPosition(), (Vec3{16.64f, 1.1f, 0}));
  EXPECT_EQ(count("Task Complete"), 0);

  ASSERT_TRUE(dragOnto(pads[1], bin.object().ref()));
  seconds(1.1f);
  EXPECT_EQ(bin.completedTask, 2);
  EXPECT_EQ(m.keyRemover->worldPosition(), (Vec3{6.85f, -2.43f, 0}));
  EXPECT_EQ(count("Task Complete"), 1);

  // Without this step back, the last position check would already hold from the remover's first
  // arrival and would prove nothing about a second one.
  m.keyRemover->setWorldPosition(away);
  ASSERT_TRUE(dragOnto(pads[2], bin.object().ref()));
  seconds(1.1f);
  EXPECT_EQ(bin.completedTask, 3);
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.keyRemover->worldPosition(), (Vec3{6.85f, -2.43f, 0}));
  // A collider still enabled after three pads is what sets this bin apart from the spots in the
  // tests below, which close on their drop.
  EXPECT_TRUE(colliderOn(bin.object().ref()));
  EXPECT_EQ(count("Back Swipe"), 3);
}

// Three moves follow one another: the remover is gone by 1.05 s, the speaker by 2.05 s, and the
// gun has arrived by 3.1 s. The checks between them look at the next object too, so moves that ran
// together would fail.
TEST_F(HeadphoneTargets, TheKeyRemoverTakesTheOldSpeakerAwayAndOnlyThenTheGunComes) {
  CollisionHeadPhone& speaker = spot("Old Speaker", {0, -2}, ItemType::keyRemover);
  ObjectRef remover = item("Key Remover", {6, -2}, ItemType::keyRemover, ItemWorking::brokeKeys,
                           speaker.object().ref())
                          .object()
                          .ref();
  frames(1);
  HeadPhoneManager& m = level();
  // The fixture starts the ring hidden, so it is shown here first. Otherwise the check after the
  // drop would pass even if the drop did nothing.
  m.indicator->setActive(true);
  const Vec3 gunAt = m.GreeseGun->worldPosition();
  ASSERT_TRUE(dragOnto(remover, speaker.object().ref()));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(speaker.object().ref()));
  seconds(1.05f);
  EXPECT_EQ(remover->localPosition(), (Vec3{16.64f, 1.1f, 0}));
  // This rules out only that the speaker has reached its exit; it may already be moving. The check
  // on the gun is stricter: it must not have started.
  EXPECT_NE(speaker.object().worldPosition(), (Vec3{21.57f, -2.24f, 0}));
  EXPECT_EQ(m.GreeseGun->worldPosition(), gunAt);
  seconds(1);
  EXPECT_EQ(speaker.object().worldPosition(), (Vec3{21.57f, -2.24f, 0}));
  seconds(1.05f);
  EXPECT_EQ(m.GreeseGun->worldPosition(), (Vec3{6.45f, -2.98f, 0}));
  // Three objects travel but only two sounds are logged, so one of the moves is silent.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Back Swipe", "Back Swipe"}));
}

TEST_F(HeadphoneTargets, TheGreaseGunSettlesWithoutItsBobAndTheSpeakerStopsGlowing) {
  CollisionHeadPhone& seat = spot("Grease Spot", {0, -2}, ItemType::greese);
  Drag_HeadPhones& gun =
      item("Gun", {6, -2}, ItemType::greese, ItemWorking::greeseColl, seat.object().ref(), 52);
  // The gun gets an Animator only so that the drop can be seen to remove it; the check below
  // expects no such component, not merely a disabled one.
  gun.object().add<Animator>();
  const ObjectRef g = gun.object().ref();
  frames(1);
  HeadPhoneManager& m = level();
  // The fixture's plunger belongs to the fixture's own gun. This one is made a child of the gun
  // under test, and it replaces the manager's reference.
  m.inject = button("Plunger", {6.5f, -1.5f}, "InjectionGreese", MyButton::kNoArgument, g);
  m.inject->get<Collider>()->setEnabled(false);
  // The fixture leaves this arrow visible, so it is hidden here to let the final check show that
  // the settled gun brings it up.
  m.injectArrow->setActive(false);
  frames(1);

  pointer(g->worldPosition().xy(), true);
  EXPECT_TRUE(m.speakerUnit->get<Animator>()->enabled());  // held: the speaker glows
  // The drop happens while the finger is still down: the loop ends as soon as the item loses its
  // DraggableItem, and gives up after 30 pointer steps.
  for (int i = 0; i < 30 && g->get<DraggableItem>(); ++i) pointer({0, -2}, true);
  ASSERT_EQ(g->get<DraggableItem>(), nullptr);
  EXPECT_FALSE(m.speakerUnit->get<Animator>()->enabled());
  EXPECT_EQ(g->get<Animator>(), nullptr);
  EXPECT_EQ(g->get<Collider>(), nullptr);
  EXPECT_EQ(g->get<Sprite>()->order, 102);  // still lifted: this drop does not restore it
  EXPECT_FALSE(colliderOn(seat.object().ref()));
  // The late release must not disturb a gun that has already been dropped. The plunger stays
  // closed until the gun has settled, so it cannot be pressed in mid-flight.
  pointer({0, -2}, false);
  EXPECT_FALSE(m.speakerUnit->get<Animator>()->enabled());
  EXPECT_FALSE(colliderOn(m.inject));

  seconds(1.05f);
  EXPECT_EQ(g->localPosition(), (Vec3{3.37f, -0.4f, 0}));
  EXPECT_TRUE(colliderOn(m.inject));
  EXPECT_TRUE(m.injectArrow->activeSelf());
}

// The order matters here: the speaker must be seated before the tray arrives and the pad places
// open, so a pad cannot be placed ahead of it.
TEST_F(HeadphoneTargets, TheNewSpeakerGoesInThenTheTrayComesAndThePlacesOpen) {
  HeadPhoneManager& m = level();
  CollisionHeadPhone& place = spot("Speaker Place", {-2, -2}, ItemType::NewLens);
  for (const char* name : {"Right Pad Place", "Left Pad Place"}) {
    CollisionHeadPhone& s = spot(name, {-4, 2}, ItemType::NewParts, 2);
    // Both places start closed, as the end of the test has to show that they were opened through
    // NewTrayColl.
    s.object().get<Collider>()->setEnabled(false);
    m.NewTrayColl.push_back(s.object().ref());
  }
  // The item is given no target object of its own, yet the drop is still accepted.
  ObjectRef speaker =
      item("New Speaker", {6, 2}, ItemType::NewLens, ItemWorking::NewLensCollider).object().ref();
  frames(1);
  m.indicator->setActive(true);
  ASSERT_TRUE(dragOnto(speaker, place.object().ref()));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(place.object().ref()));
  EXPECT_TRUE(place.object().get<Sprite>()->visible);  // closed, not concealed
  seconds(1.05f);
  EXPECT_EQ(speaker->worldPosition(), (Vec3{2.11f, -2.26f, 0}));
  // At 1.05 s the speaker is seated but the pad places are still closed. They are open by 2.1 s,
  // when the tray has also come in from x 20.53.
  EXPECT_FALSE(colliderOn(m.NewTrayColl[0]));
  seconds(1.05f);
  EXPECT_EQ(m.tray->worldPosition(), (Vec3{6.51f, 0, 0}));
  EXPECT_TRUE(colliderOn(m.NewTrayColl[0]));
  EXPECT_TRUE(colliderOn(m.NewTrayColl[1]));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"AnyThing Place", "Back Swipe"}));
}

// Both places take the same item type, so type alone cannot tell them apart. The pad's own target
// object decides, and a wrong place neither takes the pad nor counts it.
TEST_F(HeadphoneTargets, ANewPadOnAnotherPadsPlaceIsIgnoredAndGoesOnToItsOwn) {
  HeadPhoneManager& m = level();
  CollisionHeadPhone& right = spot("Right Pad Place", {2, -2}, ItemType::NewParts, 2);
  CollisionHeadPhone& left = spot("Left Pad Place", {-4, -2}, ItemType::NewParts, 2);
  m.NewTrayColl = {right.object().ref(), left.object().ref()};
  Drag_HeadPhones& pad = item("New Left Pad", {6, 2}, ItemType::NewParts, ItemWorking::NewPartsColl,
                              left.object().ref(), 22);
  const ObjectRef p = pad.object().ref();
  frames(1);
  pointer(p->worldPosition().xy(), true);
  for (int i = 0; i < 10; ++i) pointer({2, -2}, true);
  EXPECT_NE(p->get<DraggableItem>(), nullptr);  // not its place
  EXPECT_EQ(right.completedTask, 0);
  for (int i = 0; i < 30 && p->get<DraggableItem>(); ++i) pointer({-4, -2}, true);
  ASSERT_EQ(p->get<DraggableItem>(), nullptr);
  pointer({-4, -2}, false);
  // From here on the pad is a child of the speaker unit, so it will move along with it.
  EXPECT_EQ(p->parent(), m.speakerUnit);
  // Unlike the grease gun, a placed pad gets back the drawing order it had before it was picked
  // up.
  EXPECT_EQ(p->get<Sprite>()->order, 22);
  EXPECT_FALSE(left.object().get<Sprite>()->visible);
  EXPECT_FALSE(colliderOn(left.object().ref()));
  // One pad raises the count on both places in NewTrayColl, so either of them can tell when the
  // required two are in.
  EXPECT_EQ(right.completedTask, 1);
  EXPECT_EQ(left.completedTask, 1);
  seconds(2);
  // The speaker unit stands at (2, -2), yet the pad's world position is still that of its place,
  // so the change of parent did not shift it.
  EXPECT_EQ(p->worldPosition(), (Vec3{-4, -2, 0}));
  EXPECT_EQ(count("Task Complete"), 0);  // one of two: the tray stays
  EXPECT_EQ(m.tray->worldPosition(), (Vec3{20.53f, 0, 0}));
}

using HeadphoneItems = HeadphoneBench;

// The bin is far from the pad and the finger never moves, so the release ends a hold without a
// drop. Everything the hold changed has to be undone.
TEST_F(HeadphoneItems, HoldingAPadStopsItsWobbleAndPointsToTheBinUntilItIsLetGo) {
  CollisionHeadPhone& bin = spot("Pad Bin", {6, 3}, ItemType::NewProtector);
  Drag_HeadPhones& pad =
      item("Pad", {-4, -2}, ItemType::NewProtector, ItemWorking::NewProColl, bin.object().ref());
  Animator& wobble = pad.object().add<Animator>();
  frames(1);
  HeadPhoneManager& m = level();
  pointer({-4, -2}, true);
  EXPECT_FALSE(wobble.enabled());
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  pointer({-4, -2}, false);
  EXPECT_TRUE(wobble.enabled());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{"Hold Releasing"});
}

TEST_F(HeadphoneItems, HoldingTheGunMakesTheSpeakerGlowAndLettingItGoAwayStopsIt) {
  CollisionHeadPhone& seat = spot("Grease Spot", {0, -3}, ItemType::greese);
  item("Gun", {-5, 3}, ItemType::greese, ItemWorking::greeseColl, seat.object().ref());
  frames(1);
  Animator& glow = *level().speakerUnit->get<Animator>();
  pointer({-5, 3}, true);
  EXPECT_TRUE(glow.enabled());
  // The gun is moved two units but stays clear of its seat, so the glow must be ended by the
  // release and not by a drop.
  pointer({-3, 3}, true);
  pointer({-3, 3}, false);
  EXPECT_FALSE(glow.enabled());
}

TEST_F(HeadphoneItems, WithTheDragLockSetAPressShowsNothing) {
  CollisionHeadPhone& seat = spot("Grease Spot", {0, -3}, ItemType::greese);
  item("Gun", {-5, 3}, ItemType::greese, ItemWorking::greeseColl, seat.object().ref());
  CollisionHeadPhone& bin = spot("Pad Bin", {6, 3}, ItemType::NewProtector);
  item("Pad", {-4, -2}, ItemType::NewProtector, ItemWorking::NewProColl, bin.object().ref());
  item("Key Remover", {4, -2}, ItemType::keyRemover, ItemWorking::brokeKeys, seat.object().ref());
  frames(1);
  Settinghandler::isDrag = true;
  // All three hints are checked for each item, so an item that showed another one's hint would
  // fail too.
  for (Vec2 at : {Vec2{-5, 3}, Vec2{-4, -2}, Vec2{4, -2}}) {
    pointer(at, true);
    EXPECT_FALSE(level().speakerUnit->get<Animator>()->enabled());
    EXPECT_FALSE(level().ArrowIndicator->activeSelf());
    EXPECT_FALSE(level().indicator->activeSelf());
    pointer(at, false);
  }
  // Even the "Hold Releasing" sound of an ordinary release is absent, since under the lock no hold
  // ever began.
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace fb::test
