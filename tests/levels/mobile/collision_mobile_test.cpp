// The mobile drop targets: the protector, the display and the cover, the tray slots, the new
// parts, the battery swap and the steps their completions start.
#include <algorithm>
#include <memory>

#include "platform/animation.h"
#include "tests/levels/mobile/mobile_fixture.h"

namespace fb::test {
using namespace fb::mobile;
namespace {

using MobileTargets = MobileBench;

// Both ways a collider can meet a target are tried: an item of another type dragged in by the
// pointer, and an object without a Drag_Mobile moved in by code. Each is logged by name, and
// neither is taken, so no sound plays.
TEST_F(MobileTargets, EveryColliderThatEntersIsNamedMatchingOrNot) {
  spot("Display Bin", {4, 0}, ItemType::RemoveDisplay);
  item("Screwdriver", {0, 0}, ItemType::NewParts, ItemWorking::NewPartsColl);
  ObjectRef stranger = pressable("Loose Screw", {8, 0});
  frames(1);
  pressAndGlide({0, 0}, {4, 0});
  stranger->setWorldPosition({4, 0, 0});
  frames(2);
  EXPECT_EQ(w.log().lines(LogKind::Game),
            (std::vector<std::string>{"drag script Screwdriver", "drag script Loose Screw"}));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(MobileTargets, TheNewFilmGoesOnTheScreenAndItsFirstTabOpensWhenItIsThere) {
  MOBILEManager& m = level();
  CollisionMobile& screen = spot("Screen", {0, -0.68f}, ItemType::NewProtector);
  Drag_Mobile& film = item("Film", {5, -3}, ItemType::NewProtector, ItemWorking::NewProColl,
                           screen.object().ref(), 30);
  // The drop removes the Drag_Mobile component but not the object. The test therefore keeps this
  // reference and asks it for the component again instead of using film after the drop.
  const ObjectRef f = film.object().ref();
  frames(1);
  pointer({5, -3}, true);
  EXPECT_TRUE(m.smallArrowRight->activeSelf());  // held: the hint shows the screen
  // The drop happens while the pointer is still down. The loop holds it on the screen until the
  // component is gone and gives up after 20 moves, so a refused film fails at the assertion
  // instead of hanging.
  for (int i = 0; i < 20 && f->get<Drag_Mobile>(); ++i) pointer({0, -0.68f}, true);
  ASSERT_EQ(f->get<Drag_Mobile>(), nullptr);
  EXPECT_EQ(f->get<Collider>(), nullptr);
  EXPECT_EQ(f->get<Sprite>()->order, 30);
  EXPECT_FALSE(colliderOn(screen.object().ref()));
  EXPECT_TRUE(screen.object().get<Sprite>()->visible);  // closed, not concealed
  pointer({0, -0.68f}, false);
  EXPECT_EQ(count("Back Swipe"), 1);
  // The first tab stays closed while the film moves to the centre of the screen. Opening it is the
  // last step of that move, which is over a second later.
  EXPECT_FALSE(colliderOn(m.newFirsstColl));
  seconds(1);
  EXPECT_EQ(f->worldPosition(), (Vec3{0, -0.68f, 0}));
  EXPECT_TRUE(colliderOn(m.newFirsstColl));
}

// The display and a cover both wake the broken parts: the display with a sound and when it is
// away, the cover silently and at once.
struct TakeOffCase {
  const char* name;
  ItemType type;
  ItemWorking working;
  // World position the dropped item must have reached about a second after the release.
  Vec3 away;
  int backSwipes;
  // True when the broken parts' colliders are already on while the pointer still holds the item
  // over the bin, false when they wait for the item's move to end.
  bool wokenAtOnce;
};
class TakingOff : public MobileBench, public ::testing::WithParamInterface<TakeOffCase> {};

// Both ways share one run: press, drop on the bin, release, then wait for the move away. Only the
// timing of the waking, the sound count and the end position differ.
TEST_P(TakingOff, WakesTheBrokenParts) {
  const TakeOffCase& c = GetParam();
  MOBILEManager& m = level();
  // The clip is registered under the same name that the parts' ClipAnimation carries, so isPlaying
  // at the end shows that the parts were really started.
  auto wobble = std::make_shared<AnimationClip>();
  wobble->id = "wobble";
  w.animations()["wobble"] = wobble;
  for (const char* name : {"Broken Chip", "Broken Camera"}) {
    Drag_Mobile& part = item(name, {3, 3}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
    // The parts begin closed, so an enabled collider later can only come from the drop.
    part.object().get<Collider>()->setEnabled(false);
    part.object().add<ClipAnimation>().clip = "wobble";
    m.BrokenParts.push_back(part.object().ref());
  }
  CollisionMobile& bin = spot("Bin", {-6, 0}, c.type);
  Drag_Mobile& cover = item(c.name, {0, 0}, c.type, c.working, bin.object().ref());
  const ObjectRef o = cover.object().ref();
  // The ring starts on so that the press can be seen to trade it for the arrow. After the drop
  // both must be off.
  m.indicator->setActive(true);
  frames(1);
  pointer({0, 0}, true);
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());
  for (int i = 0; i < 20 && o->get<Drag_Mobile>(); ++i) pointer({-6, 0}, true);
  ASSERT_EQ(o->get<Drag_Mobile>(), nullptr);
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(bin.object().ref()));
  // The pointer is still down here and the item has not travelled yet, which is what separates the
  // two cases.
  EXPECT_EQ(colliderOn(m.BrokenParts[0]), c.wokenAtOnce);
  pointer({-6, 0}, false);
  seconds(1.05f);
  EXPECT_EQ(o->worldPosition(), c.away);
  for (const ObjectRef& part : m.BrokenParts) {
    EXPECT_TRUE(part->get<ClipAnimation>()->isPlaying());
    EXPECT_TRUE(colliderOn(part));
  }
  EXPECT_EQ(count("Back Swipe"), c.backSwipes);
  // By the time the pointer goes up the Drag_Mobile is gone, so the release does not count as
  // letting go of a held item.
  EXPECT_EQ(count("Hold Releasing"), 0);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, TakingOff,
                         ::testing::Values(TakeOffCase{"Display",
                                                       ItemType::RemoveDisplay,
                                                       ItemWorking::DisplayColl,
                                                       {-18.9f, -0.03f, 0},
                                                       1,
                                                       false},
                                           TakeOffCase{"Cover",
                                                       ItemType::CamerBack,
                                                       ItemWorking::collision,
                                                       {-16.09f, 0, 0},
                                                       0,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two bins accept the same item type, but only the one that receives the cover raises its
// completedTask. The log also fixes the order: the ring's line comes before the collider's.
TEST_F(MobileTargets, TheCoverCountsOnlyItself) {
  CollisionMobile& bin = spot("Bin", {-6, 0}, ItemType::CamerBack, 1);
  CollisionMobile& other = spot("Other Bin", {6, 4}, ItemType::CamerBack, 1);
  item("Cover", {0, 0}, ItemType::CamerBack, ItemWorking::collision, bin.object().ref());
  frames(1);
  pressAndGlide({0, 0}, {-6, 0});
  EXPECT_EQ(bin.completedTask, 1);
  EXPECT_EQ(other.completedTask, 0);
  EXPECT_EQ(w.log().lines(LogKind::Game),
            (std::vector<std::string>{"indicator", "drag script Cover"}));
}

// Three broken parts into the tray, then the new parts; the new parts' places open 1.5 s after
// the last broken part, the new parts themselves 2 s later, once their tray is in.
struct PartsBench : MobileBench {
  // Index i is one row in every list: broken[i] belongs to BrokenTrayParts[i], and fresh[i] to
  // NewTrayColl[i].
  std::vector<ObjectRef> broken, fresh;
  void SetUp() override {
    MobileBench::SetUp();
    MOBILEManager& m = level();
    // The fixture leaves this view inactive, and both trays with their slots hang under it.
    m.DisplayRemove->setActive(true);
    // Pressing a broken part sends the tray to this same point. Starting it there keeps the slots
    // still while a part is dragged to them.
    m.tray->setWorldPosition({7.33f, -0.45f, 0});  // already in
    for (int i = 0; i < 3; ++i) {
      // The rows lie at y = 2, 0 and -2.
      const float y = 2.0f - 2.0f * static_cast<float>(i);
      // Every slot requires 3, the number of parts in the whole set, although each slot takes only
      // one part.
      CollisionMobile& slot = spot("Slot", {0, y}, ItemType::brokenParts, 3, m.tray);
      slot.object().get<Sprite>()->visible = false;
      // A slot starts hidden and closed, and the press of its own broken part opens it.
      slot.object().get<Collider>()->setEnabled(false);
      m.BrokenTrayParts.push_back(slot.object().ref());
      broken.push_back(item("Broken", {-4, y}, ItemType::brokenParts, ItemWorking::BrokenTrayParts,
                            slot.object().ref())
                           .object()
                           .ref());
      // The new part's place lies where the broken part of the same row started.
      CollisionMobile& place = spot("Place", {-4, y}, ItemType::NewParts, 3);
      place.object().get<Sprite>()->visible = false;
      place.object().get<Collider>()->setEnabled(false);
      m.NewTrayColl.push_back(place.object().ref());
      Drag_Mobile& part =
          item("New", {0, y}, ItemType::NewParts, ItemWorking::NewPartsColl, place.object().ref());
      part.object().setParent(m.newtray);
      part.object().get<Collider>()->setEnabled(false);
      fresh.push_back(part.object().ref());
      m.NewTray.push_back(part.object().ref());
    }
    m.CollNailTray = m.NewTrayColl;
  }
};

TEST_F(PartsBench, BrokenPartsThenNewPartsThenTheOldBatteryWakes) {
  MOBILEManager& m = level();
  frames(1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(
        dragOnto(broken[static_cast<size_t>(i)], m.BrokenTrayParts[static_cast<size_t>(i)]));
    // A drop's completion check runs 1.5 s later. Waiting 1.6 s lets it run while the count is
    // still below three, so only the third drop completes the set.
    if (i < 2) seconds(1.6f);
  }
  const double last = w.gameTime();
  seconds(1.1f);
  EXPECT_EQ(count("AnyThing Place"), 3);  // each as its move ends
  EXPECT_EQ(count("Task Complete"), 0);
  // As a child of the tray, the broken part leaves with it when the trays change.
  EXPECT_EQ(broken[2]->parent(), m.tray);
  while (w.gameTime() < last + 1.5) frames(1);
  EXPECT_EQ(count("Task Complete"), 1);
  for (const ObjectRef& place : m.NewTrayColl) EXPECT_TRUE(colliderOn(place));
  for (const ObjectRef& part : m.NewTray) EXPECT_FALSE(colliderOn(part));
  // This reaches about 1.5 + 1.9 = 3.4 s after the last drop, just short of the 3.5 s at which the
  // new parts open. The next 0.15 s crosses that point.
  seconds(1.9f);
  for (const ObjectRef& part : m.NewTray) EXPECT_FALSE(colliderOn(part));
  seconds(0.15f);
  // The trays have changed places: the old one is back at x = 16.74 and the new one stands at
  // 7.33.
  EXPECT_EQ(m.tray->localPosition(), (Vec3{16.74f, -0.45f, 0}));
  EXPECT_EQ(m.newtray->localPosition(), (Vec3{7.33f, -0.45f, 0}));
  for (const ObjectRef& part : m.NewTray) EXPECT_TRUE(colliderOn(part));

  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(dragOnto(fresh[static_cast<size_t>(i)], m.NewTrayColl[static_cast<size_t>(i)]));
    // The new part is moved from the new tray to the old one at the drop, so the new tray can
    // slide out later without carrying it off.
    EXPECT_EQ(fresh[static_cast<size_t>(i)]->parent(), m.tray);
    if (i < 2) seconds(1.6f);
  }
  EXPECT_EQ(count("AnyThing Place"), 6);  // as each move starts
  seconds(1.5f);
  EXPECT_EQ(count("Task Complete"), 2);
  // The set is complete, but the old battery stays closed until the new tray has slid out, about a
  // second later.
  EXPECT_FALSE(colliderOn(m.battery));
  seconds(1.05f);
  EXPECT_EQ(m.newtray->localPosition(), (Vec3{16.74f, -0.45f, 0}));
  EXPECT_TRUE(colliderOn(m.battery));
  EXPECT_TRUE(m.battery->get<Animator>()->enabled());
  EXPECT_TRUE(colliderOn(m.batterColl));
  EXPECT_EQ(fresh[0]->worldPosition(), m.NewTrayColl[0]->worldPosition());
  // Items are created with order 10, so the value 7 shows that the part took over its place's
  // order.
  EXPECT_EQ(fresh[0]->get<Sprite>()->order, 7);  // the place's draw order
}

// The check looks at the count 1.5 s after each drop. With the third drop about half a second
// after the second, both checks find three parts, so the completion runs twice. The second run
// must leave the new tray where the first put it.
TEST_F(PartsBench, TwoLastBrokenPartsWithinASecondAndAHalfChangeTheTraysTwice) {
  MOBILEManager& m = level();
  frames(1);
  ASSERT_TRUE(dragOnto(broken[0], m.BrokenTrayParts[0]));
  seconds(1.6f);
  ASSERT_TRUE(dragOnto(broken[1], m.BrokenTrayParts[1]));
  seconds(0.5f);
  ASSERT_TRUE(dragOnto(broken[2], m.BrokenTrayParts[2]));
  seconds(5);
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
  EXPECT_EQ(m.newtray->localPosition(), (Vec3{7.33f, -0.45f, 0}));
}

TEST_F(PartsBench, APartMeantForAnotherSlotIsNotTaken) {
  MOBILEManager& m = level();
  frames(1);
  // The neighbouring slot is opened by hand, so the refusal comes from the part's own myMainObj
  // and not from a closed collider.
  m.BrokenTrayParts[1]->get<Collider>()->setEnabled(true);
  EXPECT_FALSE(dragOnto(broken[0], m.BrokenTrayParts[1], 20));
  EXPECT_NE(broken[0]->get<Drag_Mobile>(), nullptr);
  EXPECT_EQ(m.BrokenTrayParts[1]->get<DropTarget>()->completedTask, 0);
  seconds(0.6f);
  // The refusal leaves the part usable: it still goes into its own slot.
  EXPECT_TRUE(dragOnto(broken[0], m.BrokenTrayParts[0]));
}

// The old battery's reaction takes it out and brings the new battery in; the new battery goes in
// and the back side closes the phone.
TEST_F(MobileTargets, TheBatterySwapBringsTheNewBatteryInAndTheBackSideCloses) {
  MOBILEManager& m = level();
  m.DisplayRemove->setActive(true);
  // The new battery's place is put under the same parent as the old battery, so both are measured
  // in the phone's local space.
  ObjectRef phone = m.battery->parent();
  m.batterColl->add<CollisionMobile>().itemType = ItemType::NewLens;
  m.batterColl->get<CollisionMobile>()->requiredNoOfTask = 1;
  m.batterColl->get<Collider>()->setEnabled(true);
  auto& old = m.battery->add<Drag_Mobile>();
  // The old battery and its bin use the type NewLens; NewBattery belongs to the one that comes in.
  old.itemType = ItemType::NewLens;
  old.itemWorking = ItemWorking::NewLensCollider;
  old.myMainObj = m.batterColl;
  m.battery->get<Collider>()->setEnabled(true);
  CollisionMobile& place =
      spot("New Battery Place", {-2.73f, 0.6f}, ItemType::NewBattery, 1, phone);
  m.newBattery->add<Sprite>().size = {1, 1};
  m.newBattery->add<Collider>().size = {1, 1};
  auto& fresh = m.newBattery->add<Drag_Mobile>();
  fresh.itemType = ItemType::NewBattery;
  fresh.itemWorking = ItemWorking::NewBatteryColl;
  fresh.myMainObj = place.object().ref();
  frames(1);

  EXPECT_TRUE(dragOnto(m.battery, m.batterColl));
  EXPECT_FALSE(colliderOn(m.batterColl));
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  // The drop itself is silent. The old battery leaves during the first second, and the new one
  // comes in during the next.
  EXPECT_EQ(count("Back Swipe"), 0);
  seconds(1);
  EXPECT_EQ(m.battery->localPosition(), (Vec3{-14.92f, 0.8f, 0}));
  EXPECT_EQ(count("Back Swipe"), 1);  // as the new battery starts to come in
  seconds(1);
  // This is a world position, while the batteries' other checks are local. The phone stands at
  // (-0.8, -0.2), so the same point is (7.25, 3.86) in its space.
  EXPECT_EQ(m.newBattery->worldPosition(), (Vec3{6.45f, 3.66f, 0}));

  pointer({6.45f, 3.66f}, true);
  EXPECT_TRUE(m.indicator->activeSelf());  // held: the ring marks its place
  for (int i = 0; i < 60 && m.newBattery->get<Drag_Mobile>(); ++i)
    pointer(place.object().worldPosition().xy(), true);
  ASSERT_EQ(m.newBattery->get<Drag_Mobile>(), nullptr);
  EXPECT_FALSE(m.indicator->activeSelf());
  pointer(place.object().worldPosition().xy(), false);
  seconds(1);
  // The place was laid at world (-2.73, 0.6). Less the phone's (-0.8, -0.2), that gives (-1.93,
  // 0.8).
  EXPECT_EQ(m.newBattery->localPosition(), (Vec3{-1.93f, 0.8f, 0}));
  // The photo switch rides on the back side and opens only when that has finished closing, a
  // second after the battery is in.
  EXPECT_FALSE(colliderOn(m.SwitchPhoto));
  seconds(1);
  EXPECT_EQ(m.backSide->localPosition(), (Vec3{0.01f, 0, 0}));
  EXPECT_TRUE(colliderOn(m.SwitchPhoto));
  EXPECT_TRUE(m.indicator->activeSelf());
  // The list covers the whole swap, so neither the new battery's drop nor the closing back side
  // adds a sound.
  EXPECT_EQ(sounds(), std::vector<std::string>{"Back Swipe"});
  const auto lines = w.log().lines(LogKind::Game);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "new display"), 2);
}

}  // namespace
}  // namespace fb::test
