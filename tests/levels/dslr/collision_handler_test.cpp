// The DSLR drop targets: placements, fading spots, and the steps their completions start.
#include "platform/animation.h"
#include "tests/levels/dslr/dslr_fixture.h"

namespace fb::test {
using namespace fb::dslr;
namespace {

using DslrTargets = DslrBench;

// The pointer is still down when the checks after the glide run, so they show that reaching the
// bin completes the step and that no release is needed.
TEST_F(DslrTargets, TheCoverComesOffAndWakesTheBrokenParts) {
  DSLRManager& m = level();
  auto wobble = std::make_shared<AnimationClip>();
  wobble->id = "wobble";
  // The clip is registered under the same name that each part's ClipAnimation is given below, and
  // both names must stay equal for the isPlaying() check to mean anything.
  w.animations()["wobble"] = wobble;
  for (const char* name : {"Broken Chip", "Broken Sensor"}) {
    Drag_DSLR& part = item(name, {-6, 0}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
    part.object().get<Collider>()->setEnabled(false);
    part.object().add<ClipAnimation>().clip = "wobble";
    m.BrokenParts.push_back(part.object().ref());
  }
  CollisionHandler& bin = spot("Cover Bin", {3, -3}, ItemType::CamerBack);
  m.cameraBack->add<Drag_DSLR>().itemType = ItemType::CamerBack;
  m.cameraBack->get<Drag_DSLR>()->itemWorking = ItemWorking::collision;
  // The fixture builds the cover with its collider off, because in the level the fourth screw
  // turns it on. This test starts after that step, so it opens the collider by hand for the press
  // to land.
  m.cameraBack->get<Collider>()->setEnabled(true);
  m.indicator->setActive(true);
  frames(1);
  pressAndGlide({0, -3}, {3, -3});
  const ObjectRef cover = m.cameraBack;
  EXPECT_EQ(cover->get<Drag_DSLR>(), nullptr);
  EXPECT_EQ(cover->get<Collider>(), nullptr);
  EXPECT_FALSE(colliderOn(bin.object().ref()));
  EXPECT_TRUE(bin.object().get<Sprite>()->visible);  // closed, not concealed
  EXPECT_EQ(bin.completedTask, 1);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  for (const ObjectRef& part : m.BrokenParts) {
    EXPECT_TRUE(part->get<ClipAnimation>()->isPlaying());
    EXPECT_TRUE(colliderOn(part));
  }
  EXPECT_EQ(w.log().lines(LogKind::Game), (std::vector<std::string>{"Back Cover"}));
  EXPECT_EQ(count("Back Swipe"), 1);
  // The drag component is already gone at this release, so letting go must not disturb the slide,
  // which still ends at x = -16.09 within the second.
  pointer({3, -3}, false);
  seconds(1);
  EXPECT_EQ(cover->worldPosition(), (Vec3{-16.09f, 0, 0}));
}

TEST_F(DslrTargets, ABrokenPartGoesIntoItsSlotAndTheTraySlideOutlivesIt) {
  DSLRManager& m = level();
  // Both slots ask for 2 placements and sit in BrokenTrayParts, so they form one group in which a
  // single part is only half of the work.
  CollisionHandler& slot = spot("Chip Slot", {0, 1}, ItemType::brokenParts, 2, m.tray);
  CollisionHandler& other = spot("Sensor Slot", {0, -1}, ItemType::brokenParts, 2, m.tray);
  // The slots start concealed with their colliders off, so that the press on the chip can be seen
  // to open its own slot and leave the other one shut.
  for (CollisionHandler* s : {&slot, &other}) {
    s->object().get<Sprite>()->visible = false;
    s->object().get<Collider>()->setEnabled(false);
    m.BrokenTrayParts.push_back(s->object().ref());
  }
  Drag_DSLR& part = item("Broken Chip", {-6, 0}, ItemType::brokenParts,
                         ItemWorking::BrokenTrayParts, slot.object().ref());
  const ObjectRef chip = part.object().ref();
  frames(1);
  pointer({-6, 0}, true);
  // Held: its slot shows and the tray starts sliding in.
  EXPECT_TRUE(colliderOn(slot.object().ref()));
  EXPECT_TRUE(slot.object().get<Sprite>()->visible);
  EXPECT_TRUE(slot.object().get<Animator>()->enabled());
  EXPECT_FALSE(colliderOn(other.object().ref()));
  // Dragged onto the slot while the tray is still on its way (the slot rides with it).
  for (int i = 0; i < 20 && chip->get<Drag_DSLR>(); ++i)
    pointer(slot.object().worldPosition().xy(), true);
  // The loop above also ends after 20 tries, so this assertion tells a real placement from a drag
  // that never met the slot.
  ASSERT_EQ(chip->get<Drag_DSLR>(), nullptr);
  // Less than a second of game time has passed, so the tray is still sliding. The check for x =
  // 6.69 further down then proves that the slide finishes after the item that started it has lost
  // its drag component.
  EXPECT_LT(w.gameTime(), 1.0);
  EXPECT_EQ(chip->get<Collider>(), nullptr);
  EXPECT_EQ(chip->parent(), m.tray);
  EXPECT_FALSE(slot.object().get<Sprite>()->visible);
  EXPECT_FALSE(colliderOn(slot.object().ref()));
  EXPECT_EQ(slot.completedTask, 1);
  // One placement raises the count on both slots, including the empty one, so each slot knows the
  // progress of the whole group: 1 of 2.
  EXPECT_EQ(other.completedTask, 1);
  EXPECT_EQ(count("AnyThing Place"), 1);
  pointer({0, 0}, false);
  seconds(1.1f);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{6.69f, 0, 0}));
  EXPECT_EQ(chip->localPosition(), slot.object().localPosition());
  // Items are built with order 10 unless a test says otherwise, so reading 7 here shows that the
  // value really changed.
  EXPECT_EQ(chip->get<Sprite>()->order, 7);  // the slot's draw order, a second later
  seconds(1);
  EXPECT_EQ(count("Task Complete"), 0);  // one of two: the group is not complete
}

// The last two broken parts placed less than 1.5 s apart: both checks find the group full, so
// the tray change runs twice; placed further apart it runs once.
struct TrayChangeCase {
  // Seconds between the two placements. With 0.5 the first check, 1.5 s after the first part,
  // already counts both parts, and the second check finds them again about half a second later.
  // With 1.6 the first check sees one part of two, and only the second check finds the group full.
  float gap;
  int changes;
};
class TrayChanges : public DslrBench, public ::testing::WithParamInterface<TrayChangeCase> {};

TEST_P(TrayChanges, RunOncePerCheckThatFindsTheGroupFull) {
  DSLRManager& m = level();
  // The fixture parks the tray at x = 15. At the origin, a slot's place in the tray equals its
  // place in the world, so the slots start at x = 4, across from the parts at x = -4.
  m.tray->setWorldPosition({0, 0, 0});
  std::vector<ObjectRef> parts;
  for (int i = 0; i < 2; ++i) {
    const float y = i == 0 ? 2.0f : -2.0f;
    CollisionHandler& slot = spot("Slot", {4, y}, ItemType::brokenParts, 2, m.tray);
    m.BrokenTrayParts.push_back(slot.object().ref());
    parts.push_back(item("Part", {-4, y}, ItemType::brokenParts, ItemWorking::BrokenTrayParts,
                         slot.object().ref())
                        .object()
                        .ref());
  }
  frames(1);
  EXPECT_TRUE(dragOnto(parts[0], m.BrokenTrayParts[0]));
  seconds(GetParam().gap);
  EXPECT_TRUE(dragOnto(parts[1], m.BrokenTrayParts[1]));
  seconds(1.5f);
  ASSERT_GE(count("Task Complete"), 1);
  const double firstChange = timeOf(LogKind::Sound, "Task Complete");
  // The new-parts tray starts 1 s after the change and takes 1 s.
  while (w.gameTime() < firstChange + 2 + 0.5 / 60) frames(1);
  // After a single change the new tray has just arrived, as 1 s of waiting and 1 s of moving are
  // over; the half frame added above absorbs rounding. A second change, about 0.5 s later, has a
  // move of its own still running, so the tray is not yet at x = 6.7.
  const bool stillMoving = m.newTray->localPosition() != Vec3{6.7f, 0, 0};
  EXPECT_EQ(stillMoving, GetParam().changes == 2);
  // Lets a second change run to its end before the totals are read; both cases must finish with
  // the trays in the same places.
  seconds(2);
  EXPECT_EQ(count("Task Complete"), GetParam().changes);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), GetParam().changes);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{15.55f, 0, 0}));
  EXPECT_EQ(m.newTray->localPosition(), (Vec3{6.7f, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Gaps, TrayChanges,
                         ::testing::Values(TrayChangeCase{0.5f, 2}, TrayChangeCase{1.6f, 1}));

TEST_F(DslrTargets, TheLastNewPartAsksForTheWiresAndFreesTheRedEnd) {
  DSLRManager& m = level();
  CollisionHandler& place = spot("Chip Place", {2, 0}, ItemType::NewParts);
  // The group holds this one place and spot() asks for 1 placement by default, so a single part is
  // also the last one.
  m.NewTrayColl = {place.object().ref()};
  Drag_DSLR& part = item("New Chip", {-2, 0}, ItemType::NewParts, ItemWorking::NewPartsColl,
                         place.object().ref());
  const ObjectRef chip = part.object().ref();
  frames(1);
  pressAndGlide({-2, 0}, {2, 0});
  ASSERT_EQ(chip->get<Drag_DSLR>(), nullptr);
  // The place was created without a parent, so the tray as parent comes from the placement itself
  // and is not copied from the target.
  EXPECT_EQ(chip->parent(), m.tray);
  pointer({2, 0}, false);
  EXPECT_EQ(count("AnyThing Place"), 1);  // as the part starts its move
  seconds(1.5f);
  EXPECT_EQ(caption->get<Text>()->text, "Lets Repair the Wire Connections");
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_TRUE(m.smallArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.redEnd));
  // The chip now belongs to the tray, which stands at x = 15, yet its world position is that of
  // the place. A local position would give a different number here.
  EXPECT_EQ(chip->worldPosition(), (Vec3{2, 0, 0}));
  seconds(1);
  EXPECT_EQ(m.newTray->localPosition(), (Vec3{20.53f, 0, 0}));
}

TEST_F(DslrTargets, WireEndsPlugInOneAfterTheOtherThenTheBufferComes) {
  DSLRManager& m = level();
  CollisionHandler& red = spot("Red Contact", {-2, -1}, ItemType::RedWire);
  CollisionHandler& blue = spot("Blue Contact", {2, -1}, ItemType::BlueWire);
  CollisionHandler& dirt = spot("Dirt Spot", {5, 3}, ItemType::Buffer);
  // The dirt spot is shut by hand so that its opening, once the second plug is in, can be
  // observed.
  dirt.object().get<Collider>()->setEnabled(false);
  m.bufferGrunches = {dirt.object().ref()};
  m.redEnd->add<Drag_DSLR>().itemType = ItemType::RedWire;
  m.redEnd->get<Drag_DSLR>()->itemWorking = ItemWorking::RedColl;
  m.blueEnd->add<Drag_DSLR>().itemType = ItemType::BlueWire;
  m.blueEnd->get<Drag_DSLR>()->itemWorking = ItemWorking::BlueColl;
  // Only the red end is opened here. The blue end keeps the disabled collider from the fixture,
  // and plugging in red has to turn it on, which fixes the order of the two wires.
  m.redEnd->get<Collider>()->setEnabled(true);
  frames(1);

  pressAndGlide({-2, -4}, {-2, -1});
  EXPECT_EQ(m.redEnd->get<Drag_DSLR>(), nullptr);
  EXPECT_FALSE(colliderOn(red.object().ref()));
  EXPECT_TRUE(colliderOn(m.blueEnd));
  pointer({-2, -1}, false);
  // The blue end can be pressed at once, but its arrow waits until the red plug has finished its
  // one-second move.
  EXPECT_FALSE(m.smallLeftArrow->activeSelf());
  seconds(1);
  EXPECT_EQ(m.redEnd->localPosition(), (Vec3{0.14f, -0.89f, 0}));
  EXPECT_TRUE(m.smallLeftArrow->activeSelf());
  EXPECT_EQ(count("AnyThing Place"), 1);  // when the plug is in

  pressAndGlide({2, -4}, {2, -1});
  EXPECT_EQ(m.blueEnd->get<Drag_DSLR>(), nullptr);
  EXPECT_FALSE(m.smallLeftArrow->activeSelf());
  pointer({2, -1}, false);
  EXPECT_FALSE(colliderOn(dirt.object().ref()));
  // The extra 0.05 s is three frames at 60 per second, enough for whatever follows the one-second
  // plug move to have run before the checks.
  seconds(1.05f);
  EXPECT_EQ(m.blueEnd->localPosition(), (Vec3{-0.875f, -0.89f, 0}));
  EXPECT_TRUE(colliderOn(dirt.object().ref()));
  seconds(1);
  EXPECT_EQ(m.buffer->worldPosition(), (Vec3{6.99f, 0, 0}));
  EXPECT_EQ(count("AnyThing Place"), 2);
  EXPECT_FALSE(colliderOn(blue.object().ref()));
}

TEST_F(DslrTargets, ScrewsGoBackIntoTheNewBackAndTheFrontSwitchOpens) {
  DSLRManager& m = level();
  // The fixture's front switch can be pressed from the start, so it is shut here to make its
  // opening visible at the end of the test.
  m.switchFront->get<Collider>()->setEnabled(false);
  CollisionHandler& hole = spot("Screw Hole", {3, 0}, ItemType::NailTray);
  m.CollNailTray = {hole.object().ref()};
  const ObjectRef screw = item("Tray Screw", {-3, 0}, ItemType::NailTray, ItemWorking::NailTrayColl,
                               hole.object().ref())
                              .object()
                              .ref();
  frames(1);
  pressAndGlide({-3, 0}, {3, 0});
  ASSERT_EQ(screw->get<Drag_DSLR>(), nullptr);
  EXPECT_EQ(screw->parent(), m.CameraInside);
  EXPECT_EQ(screw->get<Sprite>()->order, 10);  // its own order again, not lifted
  EXPECT_FALSE(hole.object().get<Sprite>()->visible);
  pointer({3, 0}, false);
  EXPECT_EQ(count("Back Swipe"), 1);
  seconds(1.5f);
  EXPECT_EQ(count("Task Complete"), 1);
  // Completion is announced first and the switch stays shut. It opens during the next second, in
  // which the screw tray also leaves for x = 20.53.
  EXPECT_FALSE(colliderOn(m.switchFront));
  seconds(1);
  EXPECT_EQ(m.nailTray->localPosition(), (Vec3{20.53f, 0, 0}));
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.switchFront));
}

TEST_F(DslrTargets, OldLensOffNewLensOnThenThePhotoSwitchOpens) {
  DSLRManager& m = level();
  CollisionHandler& bin = spot("Lens Bin", {4, 3}, ItemType::Lens);
  // The fixture gives the lens flange only what a press needs, so the parts of a drop target are
  // added here. The flange's collider stays off until the old lens is in the bin.
  m.newLensCOll->add<Animator>();
  m.newLensCOll->add<CollisionHandler>().itemType = ItemType::NewLens;
  m.camIndicator->setActive(true);
  const ObjectRef old =
      item("Old Lens", {-4, 3}, ItemType::Lens, ItemWorking::LensColl).object().ref();
  // The fixture's new lens is a bare object. It needs a sprite with a size and a collider before
  // it can be pressed and dragged like an item.
  m.newLens->add<Sprite>().size = {1, 1};
  m.newLens->add<Collider>();
  m.newLens->add<Drag_DSLR>().itemType = ItemType::NewLens;
  m.newLens->get<Drag_DSLR>()->itemWorking = ItemWorking::NewLensCollider;
  frames(1);

  pressAndGlide({-4, 3}, {4, 3});
  ASSERT_EQ(old->get<Drag_DSLR>(), nullptr);
  EXPECT_FALSE(colliderOn(bin.object().ref()));
  EXPECT_TRUE(colliderOn(m.newLensCOll));  // at once
  EXPECT_FALSE(m.camIndicator->activeSelf());
  pointer({4, 3}, false);
  seconds(2.05f);
  EXPECT_EQ(old->worldPosition(), (Vec3{-16.09f, 0, 0}));
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{6.6f, -0.2f, 0}));
  EXPECT_EQ(count("Back Swipe"), 2);

  // The glide starts where the new lens has just come to rest, so the position check above is also
  // a precondition of this press.
  pressAndGlide({6.6f, -0.2f}, {0, -1});
  ASSERT_EQ(m.newLens->get<Drag_DSLR>(), nullptr);
  EXPECT_FALSE(colliderOn(m.newLensCOll));
  EXPECT_FALSE(m.camIndicator->activeSelf());
  pointer({0, -1}, false);
  // Placing the lens does not open the photo switch yet; that waits for the one-second move into
  // the flange.
  EXPECT_FALSE(colliderOn(m.TakePhotoSwitch));
  seconds(1.05f);
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{0.13f, -0.55f, 0}));
  EXPECT_TRUE(m.camIndicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.TakePhotoSwitch));
  EXPECT_EQ(count("Back Swipe"), 3);
}

// --- Spots that fade under a tool

// A solder point (step 0.7) is gone on the third physics step of the overlap; a dirt spot
// (step 0.2) keeps a tiny alpha after five in single precision and is gone on the seventh.
struct FadeCase {
  ItemType kind;
  ItemWorking working;
  // Counted after the entering step. Solder goes 1, 0.3, -0.4 and completes on step 3, because a
  // spot found at or below zero finishes on the step after the fade. Dirt is just above zero after
  // five fades, below zero after six, and completes on step 7.
  int completesOnStep;
};
class FadingSpots : public DslrBench, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadingSpots, CompleteOnTheirPhysicsStep) {
  const FadeCase& c = GetParam();
  CollisionHandler& s = spot("Spot", {0, 0}, c.kind);
  ObjectRef group = s.object().ref();
  (c.kind == ItemType::Buffer ? level().bufferGrunches : level().solderingParts) = {group};
  const ObjectRef tool = item("Tool", {0, 0}, c.kind, c.working).object().ref();
  w.frame(0.02f);  // the overlap starts: entering, nothing fades yet
  int step = 0;
  // The cap of 50 turns a spot that never completes into a failed step count instead of an endless
  // loop.
  while (tool->get<Drag_DSLR>() && step < 50) {
    w.frame(0.02f);
    ++step;
  }
  EXPECT_EQ(step, c.completesOnStep);
  EXPECT_LE(s.object().get<Sprite>()->alpha(), 0.0f);
  EXPECT_FALSE(colliderOn(group));
  EXPECT_FALSE(s.object().get<Animator>()->enabled());
  EXPECT_EQ(s.completedTask, 1);
  EXPECT_NE(tool->get<Collider>(), nullptr);  // locked with its collider kept
  EXPECT_EQ(count("Task Complete"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FadingSpots,
    ::testing::Values(FadeCase{ItemType::SolderingGun, ItemWorking::SolderingParts, 3},
                      FadeCase{ItemType::Buffer, ItemWorking::BufferGrunch, 7}));

TEST_F(DslrTargets, TheBufferOpensTheSolderPointsAtOnceAndTheGunComesWhenItIsAway) {
  DSLRManager& m = level();
  CollisionHandler& dirt = spot("Dirt Spot", {0, 0}, ItemType::Buffer);
  // One fade of 0.2 takes 0.1 below zero, so the spot needs a single fading step instead of the
  // usual six.
  dirt.object().get<Sprite>()->color.a = 0.1f;
  m.bufferGrunches = {dirt.object().ref()};
  for (float x : {3.0f, 5.0f}) {
    CollisionHandler& point = spot("Solder Point", {x, -3}, ItemType::SolderingGun, 2);
    point.object().get<Collider>()->setEnabled(false);
    m.solderingParts.push_back(point.object().ref());
  }
  const ObjectRef tool =
      item("Buffer Tool", {0, 0}, ItemType::Buffer, ItemWorking::BufferGrunch).object().ref();
  for (int i = 0; i < 3; ++i) w.frame(0.02f);  // enter, fade to below 0, complete
  ASSERT_EQ(tool->get<Drag_DSLR>(), nullptr);
  for (const ObjectRef& p : m.solderingParts) EXPECT_TRUE(colliderOn(p));
  EXPECT_EQ(m.solderingGun->worldPosition(), (Vec3{12, 0, 0}));
  seconds(1);
  EXPECT_EQ(tool->worldPosition(), (Vec3{14.46f, -3.68f, 0}));
  // After one second the buffer has left but the gun has not arrived. Its move fills the next
  // second, so the two tools travel one after the other.
  EXPECT_NE(m.solderingGun->worldPosition(), (Vec3{6.99f, 0, 0}));
  seconds(1);
  EXPECT_EQ(m.solderingGun->worldPosition(), (Vec3{6.99f, 0, 0}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Task Complete", "Back Swipe", "Back Swipe"}));
}

TEST_F(DslrTargets, TheLastSolderPointBringsTheNewBackThenTheScrewTray) {
  DSLRManager& m = level();
  CollisionHandler& point = spot("Solder Point", {0, 0}, ItemType::SolderingGun);
  m.solderingParts = {point.object().ref()};
  // As a child of the opened camera, the new back has a local target of zero, which puts it
  // exactly on the camera.
  m.newBack->setParent(m.CameraInside);
  const ObjectRef gun =
      item("Gun", {0, 0}, ItemType::SolderingGun, ItemWorking::SolderingParts).object().ref();
  // One entering step, two fades (1 to 0.3 to -0.4) and the step that completes.
  for (int i = 0; i < 4; ++i) w.frame(0.02f);
  ASSERT_EQ(gun->get<Drag_DSLR>(), nullptr);
  seconds(1);
  EXPECT_EQ(gun->worldPosition(), (Vec3{14.46f, -3.68f, 0}));
  // Three moves of a second each follow one another: the gun leaves, the new back comes down, then
  // the screw tray slides in. Each check reads the move that has just ended.
  seconds(1);
  EXPECT_EQ(m.newBack->localPosition(), (Vec3{0, 0, 0}));
  seconds(1);
  EXPECT_EQ(m.nailTray->localPosition(), (Vec3{6.67f, 0, 0}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Task Complete", "Back Swipe", "Back Swipe"}));
}

TEST_F(DslrTargets, AStayingObjectThatIsNoItemOnlyLogsSolderingParts) {
  CollisionHandler& dirt = spot("Dirt Spot", {0, 0}, ItemType::Buffer);
  ObjectRef stranger = thing("Stranger", {0, 0});
  stranger->add<Collider>();
  for (int i = 0; i < 6; ++i) w.frame(0.02f);  // one entering step, five staying ones
  // Five equal lines from six steps: entering logs nothing, and each staying step logs once before
  // it matters whether the object is an item.
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>(5, "Soldering Parts"));
  EXPECT_EQ(dirt.object().get<Sprite>()->alpha(), 1.0f);
  EXPECT_TRUE(colliderOn(dirt.object().ref()));
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace fb::test
