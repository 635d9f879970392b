// The game console's drop targets: what each takes in, where it puts it, and what opens next.
#include "tests/levels/console/console_fixture.h"

namespace fb::test {
using namespace fb::console;
namespace {

using ConsoleTargets = ConsoleBench;

TEST_F(ConsoleTargets, TheBackCoverGoesOffAndTheBrokenPartsWakeClipsFirst) {
  GameConsoleManager& m = level();
  CollisionGameConsole& bin = spot("Cover Bin", {-7, 0}, ItemType::CamerBack);
  CollisionGameConsole& otherBin = spot("Other Bin", {7, 3}, ItemType::CamerBack);
  m.indicator->setActive(true);
  // These parts have a clip that is not playing and a collider that is off, so both checks on them
  // after the drop can pass only if taking the cover woke them.
  for (int i = 0; i < 2; ++i) {
    const ObjectRef part = closed("Broken Part " + std::to_string(i), {2.0f * i, 3});
    wobbling(part);
    m.BrokenParts.push_back(part);
  }
  // The cover is the controller's own object, so it gets its drag component here instead of coming
  // from item(). Its collider starts off in the bench and has to be opened before a press can
  // reach it.
  m.cameraBack->add<Drag_GameConsole>().itemType = ItemType::CamerBack;
  m.cameraBack->get<Drag_GameConsole>()->itemWorking = ItemWorking::collision;
  m.cameraBack->get<Drag_GameConsole>()->myMainObj = bin.object().ref();
  m.cameraBack->get<Collider>()->setEnabled(true);
  frames(1);
  ASSERT_TRUE(dragOnto(m.cameraBack, bin.object().ref()));
  EXPECT_EQ(w.log().lines(LogKind::Game), (std::vector<std::string>{"indicator", "Back Cover"}));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_FALSE(colliderOn(bin.object().ref()));
  EXPECT_EQ(bin.completedTask, 1);
  EXPECT_EQ(otherBin.completedTask, 0);  // the cover counts only on the bin that took it
  for (const ObjectRef& part : m.BrokenParts) {
    EXPECT_TRUE(part->get<ClipAnimation>()->isPlaying());
    EXPECT_TRUE(colliderOn(part));
  }
  EXPECT_EQ(count("Back Swipe"), 1);
  seconds(1.05f);
  EXPECT_EQ(m.cameraBack->worldPosition(), (Vec3{-16.09f, 0, 0}));
  // A second later the cover took the bin's draw order.
  EXPECT_EQ(m.cameraBack->get<Sprite>()->order, bin.object().get<Sprite>()->order);
}

// Every guarded row: a part of the right kind meant for another place is not taken in.
struct GuardCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  ItemType kind;
  ItemWorking working;
};
class GuardedPlaces : public ConsoleBench, public ::testing::WithParamInterface<GuardCase> {};

// Both targets have the same kind and differ only in that the part names the first of them in
// myMainObj, so that reference alone decides which one takes it.
TEST_P(GuardedPlaces, TakeOnlyTheirOwnPart) {
  const GuardCase& c = GetParam();
  CollisionGameConsole& mine = spot("Mine", {3, 0}, c.kind, 2);
  CollisionGameConsole& other = spot("Other", {-3, 0}, c.kind, 2);
  Drag_GameConsole& part = item("Part", {0, -3}, c.kind, c.working, mine.object().ref());
  const ObjectRef partObject = part.object().ref();
  frames(1);
  // The refusal must leave no trace: no task counted and the target still open. Trying the wrong
  // place first also shows that a refused part can be picked up again.
  EXPECT_FALSE(dragOnto(partObject, other.object().ref(), 20)) << c.name;
  EXPECT_EQ(other.completedTask, 0);
  EXPECT_TRUE(colliderOn(other.object().ref()));
  seconds(0.6f);  // it glided home
  EXPECT_TRUE(dragOnto(partObject, mine.object().ref())) << c.name;
  EXPECT_FALSE(mine.object().get<Sprite>()->visible);
  EXPECT_FALSE(colliderOn(mine.object().ref()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuardedPlaces,
    ::testing::Values(
        GuardCase{"BrokenTrayParts", ItemType::brokenParts, ItemWorking::BrokenTrayParts},
        GuardCase{"NewPartsColl", ItemType::NewParts, ItemWorking::NewPartsColl},
        GuardCase{"NailTrayColl", ItemType::NailTray, ItemWorking::NailTrayColl},
        GuardCase{"brokenMoreColl", ItemType::brokenMore, ItemWorking::brokenMoreColl},
        GuardCase{"NewMOreColl", ItemType::NewMore, ItemWorking::NewMOreColl}),
    [](const auto& info) { return std::string(info.param.name); });

// The two groups of broken and new parts with their two trays, alike but for their fields.
struct TrayCase {
  const char* name;
  ItemType brokenKind, newKind;
  ItemWorking brokenWorking, newWorking;
  // Pointers to members let one test body work on either group: m.*c.brokenTray is m.tray in the
  // First row and m.brokenMoreTray in the Second.
  ObjectRef GameConsoleManager::*brokenTray;
  ObjectRef GameConsoleManager::*newPartsTray;
  std::vector<ObjectRef> GameConsoleManager::*slots;
  std::vector<ObjectRef> GameConsoleManager::*places;
};
class PartTrays : public ConsoleBench, public ::testing::WithParamInterface<TrayCase> {};

// Each drop starts its own check a second and a half later. The second part lands before the first
// check is due, so both checks find both pockets filled and each sends the trays off.
TEST_P(PartTrays, TwoPartsWithinASecondAndAHalfSendTheTraysTwice) {
  const TrayCase& c = GetParam();
  GameConsoleManager& m = level();
  const ObjectRef tray = m.*c.brokenTray;
  const ObjectRef newTray = m.*c.newPartsTray;
  std::vector<ObjectRef> parts;
  for (int i = 0; i < 2; ++i) {
    // Both pockets are children of the tray, at y 1.5 and -1.5, and ask for 2 tasks, the size of
    // the group.
    CollisionGameConsole& slot =
        spot("Pocket " + std::to_string(i), {0, 1.5f - 3.0f * i}, c.brokenKind, 2, tray);
    slot.object().get<Collider>()->setEnabled(false);
    slot.object().get<Sprite>()->visible = false;
    (m.*c.slots).push_back(slot.object().ref());
    parts.push_back(item("Broken " + std::to_string(i), {-4.0f + 3 * i, 2}, c.brokenKind,
                         c.brokenWorking, slot.object().ref())
                        .object()
                        .ref());
    (m.*c.places)
        .push_back(
            spot("Place " + std::to_string(i), {-4.0f + 3 * i, 2}, c.newKind, 2).object().ref());
  }
  frames(1);
  // The first press reveals the pocket and slides the tray in; hold until it is there.
  pointer(parts[0]->worldPosition().xy(), true);
  EXPECT_TRUE((m.*c.slots)[0]->get<Sprite>()->visible);
  // The tray needs its second to slide from x 15.55 to 8.43; a pocket aimed at before that would
  // still be moving. The pointer stays down, so the following drag carries on from this press.
  seconds(1.05f);
  EXPECT_EQ(tray->localPosition(), (Vec3{8.43f, 0, 0}));
  ASSERT_TRUE(dragOnto(parts[0], (m.*c.slots)[0]));
  ASSERT_TRUE(dragOnto(parts[1], (m.*c.slots)[1]));
  // The part joins the tray at the drop, while its move into the pocket still runs; from then on
  // it travels with the tray.
  EXPECT_EQ(parts[0]->parent(), tray);
  EXPECT_EQ(count("AnyThing Place"), 0);  // when each part is in
  seconds(1.05f);
  EXPECT_EQ(parts[0]->localPosition(), (m.*c.slots)[0]->localPosition());
  EXPECT_EQ(count("AnyThing Place"), 2);
  // Each pocket took one part yet reads 2: the drops are counted across the group, which is how a
  // pocket can tell that the group is complete.
  for (const ObjectRef& slot : m.*c.slots)
    EXPECT_EQ(slot->get<CollisionGameConsole>()->completedTask, 2);
  // Both checks find the group complete: the tray leaves, and a second later the new-parts tray
  // comes, twice over.
  seconds(0.6f);
  // By now at least 1.65 s have passed since the second drop, so the checks at 1.5 s have run and
  // the tray is off its stop at 8.43.
  EXPECT_NE(tray->localPosition(), (Vec3{8.43f, 0, 0}));
  // Counted from the second drop, the check comes at 1.5 s, the new tray starts at 2.5 s and
  // arrives at 3.5 s. The waits add up to 1.05 + 0.6 + 2.5 = 4.15 s, which is past the repeated
  // move too.
  seconds(2.5f);
  EXPECT_EQ(tray->localPosition(), (Vec3{15.55f, 0, 0}));
  EXPECT_EQ(newTray->localPosition(), (Vec3{8.34f, 0, 0}));
  EXPECT_EQ(count("Task Complete"), 0);  // these checks play no completion
}

INSTANTIATE_TEST_SUITE_P(
    Groups, PartTrays,
    ::testing::Values(
        TrayCase{"First", ItemType::brokenParts, ItemType::NewParts, ItemWorking::BrokenTrayParts,
                 ItemWorking::NewPartsColl, &GameConsoleManager::tray, &GameConsoleManager::newTray,
                 &GameConsoleManager::BrokenTrayParts, &GameConsoleManager::NewTrayColl},
        TrayCase{"Second", ItemType::brokenMore, ItemType::NewMore, ItemWorking::brokenMoreColl,
                 ItemWorking::NewMOreColl, &GameConsoleManager::brokenMoreTray,
                 &GameConsoleManager::newbrokenMoreTray, &GameConsoleManager::brokenMore,
                 &GameConsoleManager::newMoreColl}),
    [](const auto& info) { return std::string(info.param.name); });

// There is one place per group with one required task, so a single part completes its group. What
// opens next depends on which group that was.
TEST_F(ConsoleTargets, TheFirstNewPartsOpenTheButtonsViewTheSecondTheWires) {
  GameConsoleManager& m = level();
  CollisionGameConsole& first = spot("First Place", {-3, 2}, ItemType::NewParts);
  CollisionGameConsole& second = spot("Second Place", {3, 2}, ItemType::NewMore);
  m.NewTrayColl = {first.object().ref()};
  m.newMoreColl = {second.object().ref()};
  const ObjectRef a =
      item("New A", {-3, -2}, ItemType::NewParts, ItemWorking::NewPartsColl, first.object().ref())
          .object()
          .ref();
  const ObjectRef b =
      item("New B", {3, -2}, ItemType::NewMore, ItemWorking::NewMOreColl, second.object().ref())
          .object()
          .ref();
  frames(1);
  ASSERT_TRUE(dragOnto(a, first.object().ref()));
  EXPECT_EQ(count("AnyThing Place"), 1);  // as its move starts
  EXPECT_EQ(a->parent(), m.tray);
  seconds(1.6f);
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.switchtoBtnsCOll));
  // The part hangs on a tray that the bench puts at x 15.55, so its world position is a sum that
  // may be off by a rounding error; near() allows for that.
  EXPECT_TRUE(near(a->worldPosition(), first.object().worldPosition()));

  ASSERT_TRUE(dragOnto(b, second.object().ref()));
  EXPECT_EQ(b->parent(), m.brokenMoreTray);
  EXPECT_FALSE(colliderOn(m.redEnd));
  seconds(1.6f);
  EXPECT_EQ(caption->get<Text>()->text, "Lets Repair the Wire Connections");
  EXPECT_TRUE(m.smallArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.redEnd));
  seconds(1.1f);
  EXPECT_EQ(m.newbrokenMoreTray->localPosition(), (Vec3{20.53f, 0, 0}));
  EXPECT_EQ(m.newTray->localPosition(), (Vec3{20.53f, 0, 0}));
  EXPECT_EQ(count("Task Complete"), 0);
}

// Each step unlocks the next: the red wire's drop opens the blue end, and the blue wire's brings
// down the back. Only the red end is therefore opened by hand.
TEST_F(ConsoleTargets, RedThenBlueWireAnySocketOfTheirKindThenTheNewBackSlidesIn) {
  GameConsoleManager& m = level();
  CollisionGameConsole& redSocket = spot("Red Socket", {-2, -1}, ItemType::RedWire);
  CollisionGameConsole& blueSocket = spot("Blue Socket", {2, -1}, ItemType::BlueWire);
  for (ObjectRef end : {m.redEnd, m.blueEnd}) {
    auto& d = end->add<Drag_GameConsole>();
    d.itemType = end == m.redEnd ? ItemType::RedWire : ItemType::BlueWire;
    d.itemWorking = end == m.redEnd ? ItemWorking::RedColl : ItemWorking::BlueColl;
  }
  m.redEnd->get<Collider>()->setEnabled(true);
  m.smallArrow->setActive(true);
  frames(1);
  ASSERT_TRUE(dragOnto(m.redEnd, redSocket.object().ref()));  // it names no socket: any will do
  EXPECT_FALSE(m.smallArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.blueEnd));
  EXPECT_FALSE(colliderOn(redSocket.object().ref()));
  EXPECT_TRUE(redSocket.object().get<Sprite>()->visible);  // closed, still there
  seconds(1.05f);
  EXPECT_EQ(m.redEnd->localPosition(), (Vec3{-2.69f, 1.51f, 0}));
  EXPECT_TRUE(m.upperWireArrow->activeSelf());
  EXPECT_EQ(count("AnyThing Place"), 1);

  ASSERT_TRUE(dragOnto(m.blueEnd, blueSocket.object().ref()));
  EXPECT_FALSE(m.upperWireArrow->activeSelf());
  seconds(1.05f);
  EXPECT_EQ(m.blueEnd->localPosition(), (Vec3{-2.7f, 0.85f, 0}));
  EXPECT_EQ(count("AnyThing Place"), 2);
  // The new back starts at y 11 in the bench; 2.1 s after the blue drop it has come down to 0.
  seconds(1.05f);
  EXPECT_EQ(m.newBackMov->localPosition(), (Vec3{0.02f, 0, 0}));
}

TEST_F(ConsoleTargets, LensOffCapOffThenTheSecondPartsWakeOnlyWhenTheCapIsGone) {
  GameConsoleManager& m = level();
  CollisionGameConsole& lensBin = spot("Lens Bin", {-7, 2}, ItemType::Lens);
  CollisionGameConsole& capBox = spot("Cap Box", {-7, -1}, ItemType::NewLens);
  CollisionGameConsole& hole = spot("Screw Hole", {3, 3}, ItemType::NailTray);
  hole.object().get<Animator>()->setEnabled(false);
  m.CollNailTray = {hole.object().ref()};
  const ObjectRef part = closed("Second Broken Part", {0, 3});
  wobbling(part);
  m.TrayBrokenMore = {part};
  m.camIndicator->setActive(true);
  const ObjectRef lens =
      item("Old Lens", {4, 0}, ItemType::Lens, ItemWorking::LensColl, lensBin.object().ref())
          .object()
          .ref();
  auto& cap = m.newLensCOll->add<Drag_GameConsole>();
  cap.itemType = ItemType::NewLens;
  cap.itemWorking = ItemWorking::NewLensCollider;
  cap.myMainObj = capBox.object().ref();
  // As a child of the new lens the cap is carried along when the lens slides in from x 13 to 6.6;
  // the press below reads the cap's position after that.
  m.newLensCOll->setParent(m.newLens);
  frames(1);

  pointer(lens->worldPosition().xy(), true);
  EXPECT_FALSE(m.camIndicator->activeSelf());
  EXPECT_TRUE(m.camArrow->activeSelf());
  ASSERT_TRUE(dragOnto(lens, lensBin.object().ref()));
  EXPECT_FALSE(m.camArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.newLensCOll));  // at once
  // Time enough for the old lens to leave and the new one to come in, one second each. Each move
  // plays one swipe, hence the count of 2.
  seconds(2.05f);
  EXPECT_EQ(lens->worldPosition(), (Vec3{-16.09f, 0, 0}));
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{6.6f, -0.2f, 0}));
  EXPECT_EQ(count("Back Swipe"), 2);

  pointer(m.newLensCOll->worldPosition().xy(), true);
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  ASSERT_TRUE(dragOnto(m.newLensCOll, capBox.object().ref()));
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  frames(1);  // the move's first tick
  EXPECT_TRUE(hole.object().get<Animator>()->enabled());
  // The screw hole's animator comes on as the cap starts to move, but the broken part stays closed
  // and still until the cap has gone, a second later.
  EXPECT_FALSE(colliderOn(part));
  EXPECT_FALSE(part->get<ClipAnimation>()->isPlaying());
  EXPECT_EQ(count("Back Swipe"), 3);
  seconds(1.05f);
  EXPECT_EQ(m.newLensCOll->worldPosition(), (Vec3{22.64f, 0, 0}));
  EXPECT_TRUE(colliderOn(part));
  EXPECT_TRUE(part->get<ClipAnimation>()->isPlaying());
}

TEST_F(ConsoleTargets, ScrewsIntoTheNewBackThenTheTrayGoesAndTheFrontSwitchOpens) {
  GameConsoleManager& m = level();
  CollisionGameConsole& hole = spot("Screw Hole", {3, 0}, ItemType::NailTray);
  m.CollNailTray = {hole.object().ref()};
  const ObjectRef screw = item("Tray Screw", {-3, 0}, ItemType::NailTray, ItemWorking::NailTrayColl,
                               hole.object().ref())
                              .object()
                              .ref();
  frames(1);
  ASSERT_TRUE(dragOnto(screw, hole.object().ref()));
  EXPECT_EQ(screw->parent(), m.CameraInside);
  EXPECT_EQ(count("AnyThing Place"), 1);
  seconds(1.5f);
  // The switch is still closed 1.5 s after the drop and open at 2.55 s, by when the tray has gone
  // from x 6 to 20.53. It waits for the tray to leave, not just for the screw to land.
  EXPECT_FALSE(colliderOn(m.switchFront));
  seconds(1.05f);
  EXPECT_EQ(m.nailTray->localPosition(), (Vec3{20.53f, 0, 0}));
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.switchFront));
  EXPECT_EQ(count("Task Complete"), 0);
}

TEST_F(ConsoleTargets, TheNewProtectorLiesOnItsPlaceThenItsPressPadOpens) {
  GameConsoleManager& m = level();
  // The place and the protector are the controller's own objects, which it refers to by field, so
  // components are added to them here; spot() and item() would make new objects.
  auto& place = m.newProtectorCollidee->add<CollisionGameConsole>();
  place.itemType = ItemType::NewProtector;
  place.requiredNoOfTask = 1;
  m.newProtectorCollidee->get<Collider>()->setEnabled(true);
  auto& protector = m.newProtector->add<Drag_GameConsole>();
  protector.itemType = ItemType::NewProtector;
  protector.itemWorking = ItemWorking::NewProColl;
  protector.myMainObj = m.newProtectorCollidee;
  m.newProtector->get<Collider>()->setEnabled(true);
  m.newProtector->setWorldPosition({5.58f, -2.45f, 0});
  frames(1);
  ASSERT_TRUE(dragOnto(m.newProtector, m.newProtectorCollidee));
  // The arrow it showed stays: no release reaches a protector that was taken.
  EXPECT_TRUE(m.smallArrowRight->activeSelf());
  EXPECT_FALSE(colliderOn(m.newProtectorCollidee));
  EXPECT_FALSE(colliderOn(m.newFirsstColl));
  seconds(1.05f);
  EXPECT_EQ(m.newProtector->localPosition(), (Vec3{0.01f, -0.3f, 0}));
  EXPECT_TRUE(colliderOn(m.newFirsstColl));
}

}  // namespace
}  // namespace fb::test
