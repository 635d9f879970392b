// The smart watch drop targets: the belts, the two ways into the watch, the rust patch and the
// level's last step.
#include "platform/animation.h"
#include "platform/store/store.h"
#include "tests/levels/watch/watch_fixture.h"

namespace fb::test {
using namespace fb::watch;
namespace {

// Both ways into the watch run through wokeWhileFlying(), so their two tests differ only in the
// item dragged and in the moment at which partsAwake() turns true.
struct WatchTargets : WatchBench {
  // Broken parts waiting under the display, with their wobble.
  void addBrokenParts() {
    // The parts refer to their clip by name, so its key in the animation table has to match the
    // string given to each ClipAnimation below.
    auto wobble = std::make_shared<AnimationClip>();
    wobble->id = "wobble";
    w.animations()["wobble"] = wobble;
    for (const char* name : {"Broken Chip", "Broken Battery"}) {
      Drag_Watch& part = item(name, {-1, -3}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
      // With its collider off a part does not count as awake. partsAwake() therefore starts out
      // false, and a later true means that the level itself enabled the parts.
      part.object().get<Collider>()->setEnabled(false);
      part.object().add<ClipAnimation>().clip = "wobble";
      level().BrokenParts.push_back(part.object().ref());
    }
  }
  // A part is awake only with its collider on and its clip playing, and one sleeping part makes
  // the answer false. An empty list gives true, so addBrokenParts() has to run first.
  bool partsAwake() {
    for (const ObjectRef& part : level().BrokenParts)
      if (!colliderOn(part) || !part->get<ClipAnimation>()->isPlaying()) return false;
    return true;
  }

  // Takes the cover or the display off into its bin; whether the broken parts woke while it
  // was still flying.
  bool wokeWhileFlying(const std::string& what, ItemType type, ItemWorking working, Vec3 away,
                       const std::vector<std::string>& logged) {
    addBrokenParts();
    CollisionWatch& bin = spot("Bin", {-6, 0}, type);
    const ObjectRef lid = item(what, {0, 0}, type, working, bin.object().ref()).object().ref();
    frames(1);
    // The finger stays down at the bin until the checks below are over, which shows that the lid
    // is taken on contact and not on release.
    pressAndGlide({0, 0}, {-6, 0});
    EXPECT_EQ(lid->get<Collider>(), nullptr);  // taken
    EXPECT_FALSE(colliderOn(bin.object().ref()));
    EXPECT_EQ(count("Back Swipe"), 1);
    // Sampled before any time passes for the flight. This is the one point where the cover and the
    // display differ: true for the cover, false for the display.
    const bool woke = partsAwake();
    pointer({-6, 0}, false);
    // Long enough for the flight to end, so from here both lids must meet the same demands: parts
    // awake and the lid at its final place.
    seconds(1.1f);
    EXPECT_TRUE(partsAwake());
    EXPECT_EQ(w.findPath(what)->worldPosition(), away);
    // The whole game log is compared, so an extra line fails the test as surely as a missing one.
    EXPECT_EQ(w.log().lines(LogKind::Game), logged);
    return woke;
  }
};

TEST_F(WatchTargets, TheSteelCoverWakesTheBrokenPartsAtOnce) {
  // Held, the cover logs "indicator" (it names its bin).
  EXPECT_TRUE(wokeWhileFlying("Steel Cover", ItemType::CamerBack, ItemWorking::collision,
                              {-16.09f, 0, 0}, {"indicator", "drag script Steel Cover"}));
}

// A false result alone would also fit parts that never wake, but wokeWhileFlying() checks by
// itself that they are awake after the flight.
TEST_F(WatchTargets, TheDisplayWakesTheBrokenPartsOnlyWhenItHasFlown) {
  EXPECT_FALSE(wokeWhileFlying("Old Display", ItemType::RemoveDisplay, ItemWorking::DisplayColl,
                               {-18.9f, -0.03f, 0}, {"drag script Old Display"}));
}

// Two belts can never reach a required count of 5, so finishing here proves that the bin goes by
// its own limit. After the first belt completedTask is 1, the bin is open and no "Task Complete"
// has sounded; after the second it is 2, the bin is closed and the sound has played once.
TEST_F(WatchTargets, TheBeltBinIsDoneAtItsSecondBeltWhateverItsRequiredCount) {
  WATCHManager& m = level();
  CollisionWatch& bin = spot("Belt Bin", {-6, 0}, ItemType::Belts, /*required=*/5);
  std::vector<ObjectRef> places;
  for (int i = 0; i < 2; ++i) {
    CollisionWatch& place = spot("Place " + std::to_string(i), {0, 3.0f - 6 * i},
                                 ItemType::newBelts, 2, m.collNewBelts);
    // The places start closed so that the last check can show the second old belt opening them.
    place.object().get<Collider>()->setEnabled(false);
    places.push_back(place.object().ref());
  }
  m.ArrowIndicator->setActive(true);
  for (int i = 0; i < 2; ++i) {
    Drag_Watch& belt = item("Old Belt " + std::to_string(i), {0, 3.0f - 6 * i}, ItemType::Belts,
                            ItemWorking::BeltColl, bin.object().ref());
    const ObjectRef taken = belt.object().ref();
    frames(1);
    ASSERT_TRUE(dragOnto(taken, bin.object().ref()));
    // Read before the flight, because the belt leaves sideways: x ends at -20 while y must stay as
    // it was at this moment.
    const float y = taken->localPosition().y;  // where the bin took it
    EXPECT_EQ(bin.completedTask, i + 1);
    EXPECT_EQ(colliderOn(bin.object().ref()), i == 0);
    EXPECT_EQ(count("Task Complete"), i);
    seconds(1.1f);
    EXPECT_EQ(taken->localPosition(), (Vec3{-20, y, 0}));
  }
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_EQ(m.newbelts->worldPosition(), (Vec3{4.7f, 1.67f, 0}));
  for (const ObjectRef& place : places) EXPECT_TRUE(colliderOn(place));
}

// The first belt may only settle its own place. The second starts the timed chain that moves the
// holder away, lights the face and opens the switch.
TEST_F(WatchTargets, NewBeltsOnBothPlacesLightTheFaceAndOpenTheDisplaySwitch) {
  WATCHManager& m = level();
  auto pulse = std::make_shared<AnimationClip>();
  pulse->id = "pulse";
  w.animations()["pulse"] = pulse;
  const char* names[] = {"upper", "lower"};
  for (int i = 0; i < 2; ++i) {
    ObjectRef hint = thing(std::string(names[i]) + " hint");
    hint->add<Collider>();
    hint->add<ClipAnimation>().clip = "pulse";
    hint->get<ClipAnimation>()->play();
    (i == 0 ? m.upperBelts : m.LowerBelts).push_back(hint);
  }
  std::vector<CollisionWatch*> places;
  for (int i = 0; i < 2; ++i)
    places.push_back(&spot(std::string(names[i]) + " place", {0, 3.0f - 6 * i}, ItemType::newBelts,
                           2, m.collNewBelts));
  for (int i = 0; i < 2; ++i) {
    CollisionWatch& place = *places[static_cast<size_t>(i)];
    Drag_Watch& belt = item(names[i], {5, 3.0f - 6 * i}, ItemType::newBelts,
                            ItemWorking::newBeltsColl, place.object().ref());
    belt.object().add<ClipAnimation>().clip = "pulse";
    frames(1);
    ASSERT_TRUE(dragOnto(belt.object().ref(), place.object().ref()));
    // The belt was created outside the watch, so finding it under this path shows that placing it
    // also put it beneath the watch body.
    const ObjectRef placed = w.findPath(std::string("Belt View/Watch Body/") + names[i]);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->get<ClipAnimation>(), nullptr);
    EXPECT_FALSE(place.object().get<Sprite>()->visible);
    // Only the filled place's hints stop.
    EXPECT_FALSE(colliderOn(m.upperBelts[0]));
    // With i = 0 the lower hint must still be live; with i = 1 its own place has been filled and
    // it goes out as well.
    EXPECT_EQ(colliderOn(m.LowerBelts[0]), i == 0);
    EXPECT_EQ(m.LowerBelts[0]->get<ClipAnimation>()->enabled(), i == 0);
  }
  EXPECT_EQ(w.log().lines(LogKind::Game).back(), "hello");
  EXPECT_EQ(count("Task Complete"), 1);
  // The two waits straddle the end of the 4 s chain: at 3.9 s the switch must still be closed, and
  // at 4.1 s it must be open.
  seconds(3.9f);  // the holder leaves for 1 s, then the face lights up for 3 s
  EXPECT_FALSE(colliderOn(m.SwitchColl));
  seconds(0.2f);
  EXPECT_EQ(m.newbelts->worldPosition(), (Vec3{25, 1.67f, 0}));
  EXPECT_EQ(m.colorfull->get<Sprite>()->alpha(), 1.0f);
  EXPECT_TRUE(colliderOn(m.SwitchColl));
  EXPECT_TRUE(m.indicator->activeSelf());
}

struct WatchRust : WatchBench {
  CollisionWatch* patch = nullptr;
  ObjectRef remover;

  // The base set-up has to come first, since level() looks on the manager object it creates. The
  // patch and the remover made here take over the controller's references from the plain objects
  // of the same names, so the tests use the members and not a search by name.
  void SetUp() override {
    WatchBench::SetUp();
    patch = &spot("Rust Patch", {0, -3}, ItemType::RustRemover);
    patch->object().get<Sprite>()->size = {2, 1};
    level().Rust = patch->object().ref();
    remover = item("Rust Remover", {6.05f, -3}, ItemType::RustRemover, ItemWorking::Rust,
                   patch->object().ref())
                  .object()
                  .ref();
    level().rustRemover = remover;
    frames(1);
  }
  float alpha() const { return patch->object().get<Sprite>()->alpha(); }
};

TEST_F(WatchRust, ThePatchFadesOnlyWhileTheRemoverIsHeldOnItAndEndsTheLevelWhenItHasFlown) {
  WATCHManager& m = level();
  // Held over the patch's area but off its picture: no fade.
  remover->get<Collider>()->size = {4, 4};
  pointer({6.05f, -3}, true);
  // The larger collider lets the remover reach the patch's area from x = 2.6, while its position
  // stays clear of a picture only 2 wide. Repeating the held position gives a wrong fade time to
  // show.
  for (int i = 0; i < 20; ++i) pointer({2.6f, -3}, true);
  EXPECT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(m.indicator->activeSelf());  // shown while the remover is held

  // Over the patch, 0.01 a physics step: 101 steps to reach 0, closed and done on the 102nd.
  pointer({0, -3}, true);
  // Moving onto the patch may already have cost some alpha, so the starting value is measured and
  // not taken as 1.
  const float start = alpha();
  int steps = 0;
  // Losing its Drag_Watch component marks the remover as finished. The cap of 200 keeps a patch
  // that never fades from hanging the test.
  while (remover->get<Drag_Watch>() && steps < 200) {
    w.stepPhysics();
    ++steps;
  }
  EXPECT_GT(start, 0.9f);
  // One step for each 0.01 left, one more to pass 0 and one to close: a start of 0.98 gives 98 + 2
  // = 100. The tolerance of one step absorbs float rounding in the repeated subtraction.
  const int expected = static_cast<int>(std::lround((start - 0) / 0.01f)) + 2;
  EXPECT_NEAR(steps, expected, 1);
  EXPECT_LE(alpha(), 0.0f);
  EXPECT_FALSE(colliderOn(patch->object().ref()));
  EXPECT_EQ(patch->completedTask, 1);
  EXPECT_TRUE(colliderOn(remover));  // its collider is kept
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(count("Task Complete"), 1);

  // The key and the next button come with the remover's arrival, 1 s later, not before.
  const double done = w.gameTime();
  // Stops short of the 1 s arrival, so a key stored when the patch closes, and not when the
  // remover arrives, would be caught here.
  seconds(0.9f);
  EXPECT_EQ(w.store().get("Mobile", 0), 0);
  EXPECT_FALSE(m.nextBtn->activeSelf());
  seconds(0.2f);
  EXPECT_EQ(w.store().get("Mobile", 0), 2);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_EQ(remover->worldPosition(), (Vec3{13.05f, 0, 0}));
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(count("Back Swipe"), 1);
  EXPECT_NEAR(timeOf(LogKind::Store, "Mobile=2") - done, 1.0, 2.0 / 60);
  // The finger is lifted only now, so the fade, the flight and the stored key all came about
  // without a release.
  pointer({0, -3}, false);
}

}  // namespace
}  // namespace fb::test
