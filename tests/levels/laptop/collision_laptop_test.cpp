// The laptop's drop targets: the broken and new keys, the placements that stay open, the tools
// over their spots, and the screws that end the level.
#include "platform/animation.h"
#include "platform/store/store.h"
#include "tests/levels/laptop/laptop_fixture.h"

namespace fb::test {
using namespace fb::laptop;
namespace {

using LaptopTargets = LaptopBench;

// The three spots need three tasks each, and every touch counts for the whole row: all keys end at
// completedTask 3, though each was touched only once. That is why the remover stays in the hand
// for two keys and is taken at the third.
TEST_F(LaptopTargets, EachBrokenKeyPopsOffAtTheFirstTouchAndOnlyTheLastTakesTheRemover) {
  LAPTOPManager& m = level();
  for (float x : {-3.0f, 0.0f, 3.0f}) {
    CollisionLaptop& key = spot("Broken Key", {x, 1}, ItemType::keyRemover, 3);
    m.BrokenKeys.push_back(key.object().ref());
  }
  Drag_LAPTOP& remover =
      item("Key Remover", {-6, -3}, ItemType::keyRemover, ItemWorking::brokeKeys, {}, 30);
  const ObjectRef tool = remover.object().ref();
  frames(1);
  // The pointer stays down from here through the glides to the second and third key, so one
  // unbroken drag carries the remover over the row.
  pressAndGlide({-6, -3}, {-3, 1});
  const ObjectRef first = m.BrokenKeys[0];
  EXPECT_FALSE(colliderOn(first));
  EXPECT_EQ(tool->get<Sprite>()->order, 30);  // the touch put the remover back in its layer
  seconds(0.5f);
  EXPECT_FLOAT_EQ(first->localPosition().y, -1);  // its world y less 2
  seconds(3);
  EXPECT_EQ(first->get<Sprite>()->alpha(), 0.0f);
  pressAndGlide({-3, 1}, {0, 1});
  EXPECT_NE(tool->get<Drag_LAPTOP>(), nullptr);  // still in the player's hand
  EXPECT_EQ(taskCompletes(), 0);
  // Two of three keys are off, so the tray must not have come in yet.
  EXPECT_NE(m.tray->localPosition(), (Vec3{6.91f, 0, 0}));

  pressAndGlide({0, 1}, {3, 1});
  EXPECT_EQ(tool->get<Drag_LAPTOP>(), nullptr);
  EXPECT_EQ(taskCompletes(), 1);
  pointer({3, 1}, false);
  // The steps follow one another: the remover is at its resting place after the first second, and
  // the tray has arrived by the end of the next.
  seconds(1);
  EXPECT_EQ(tool->worldPosition(), (Vec3{12.94f, -2.73f, 0}));
  seconds(1);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{6.91f, 0, 0}));
  // One line for each key touched, not one for each frame the remover spends over it.
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>(3, "Key Remover"));
  for (const ObjectRef& key : m.BrokenKeys)
    EXPECT_EQ(key->get<CollisionLaptop>()->completedTask, 3);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Task Complete", "Back Swipe"}));
}

// Both slots have the same item type, so what tells them apart is the key's myMainObj. Each placed
// key counts towards the two the row needs, and only the second runs the completion.
TEST_F(LaptopTargets, ANewKeyGoesOnlyIntoItsOwnSlotAndTheLastOneOpensTheTurnOver) {
  LAPTOPManager& m = level();
  for (float x : {-2.0f, 2.0f}) {
    CollisionLaptop& slot = spot("Key Slot", {x, 1}, ItemType::NewKeys, 2);
    // The slots start unseen and closed; pressing a key opens the slot it is linked to, which is
    // what lets dragOnto() succeed further down.
    slot.object().get<Sprite>()->visible = false;
    slot.object().get<Collider>()->setEnabled(false);
    m.CollNailTray.push_back(slot.object().ref());
  }
  // Switched off here so that finding it active at the end proves the completion turned it on.
  m.indicator->setActive(false);
  const ObjectRef key =
      item("New Key", {5, -3}, ItemType::NewKeys, ItemWorking::NewKeysColl, m.CollNailTray[0])
          .object()
          .ref();
  frames(1);
  // Pressed and let go: its slot shows, then hides again.
  tap(key);
  seconds(0.6f);
  const ObjectRef own = m.CollNailTray[0];
  EXPECT_FALSE(colliderOn(own));
  EXPECT_FALSE(own->get<Sprite>()->visible);
  EXPECT_FALSE(own->get<Animator>()->enabled());

  // Onto the other key's slot (opened by hand): not taken.
  m.CollNailTray[1]->get<Collider>()->setEnabled(true);
  // The type matches and the collider is on, so only the link to the first slot can keep the key
  // from being taken.
  pressAndGlide({5, -3}, {2, 1});
  EXPECT_NE(key->get<Drag_LAPTOP>(), nullptr);
  // dragOnto() begins with a new press at the key's current position, so this drag has to end
  // first and get time to settle.
  pointer({2, 1}, false);
  seconds(0.6f);
  EXPECT_TRUE(dragOnto(key, own));
  EXPECT_EQ(key->parent(), m.newKeyColl);
  seconds(1.5f);
  // The key now has another parent, so its place is checked in world coordinates: it sits exactly
  // on its slot.
  EXPECT_EQ(key->worldPosition(), (Vec3{-2, 1, 0}));
  EXPECT_EQ(taskCompletes(), 0);  // one of two

  const ObjectRef second =
      item("Second Key", {5, -3}, ItemType::NewKeys, ItemWorking::NewKeysColl, m.CollNailTray[1])
          .object()
          .ref();
  frames(1);
  ASSERT_TRUE(dragOnto(second, m.CollNailTray[1]));
  // 1.45 s is 87 frames and the 0.1 s below is 6 more, so the two checks bracket the completion at
  // about one and a half seconds after the key is taken.
  seconds(1.45f);
  EXPECT_FALSE(colliderOn(m.switchtolidabattery));
  seconds(0.1f);
  EXPECT_EQ(taskCompletes(), 1);
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.switchtolidabattery));
  seconds(1);
  EXPECT_EQ(m.tray->localPosition(), (Vec3{15.91f, 0, 0}));
}

// The placements that leave their spot open: a second matching item is taken in and moved as
// well, and the row's completion runs again.
struct OpenSpotCase {
  const char* name;
  ItemType kind;
  ItemWorking working;
  Vec3 itemEndsAt;  // local
  // The cases are made before any fixture exists, so these are plain functions that capture
  // nothing and get the running bench as an argument.
  bool (*completionRan)(LaptopBench&);
  // Puts back what the completion changed, so that the second round cannot pass on what the first
  // one left behind.
  void (*undoCompletion)(LaptopBench&);
};

class SpotsThatStayOpen : public LaptopBench, public ::testing::WithParamInterface<OpenSpotCase> {};

// Each round brings a fresh piece to the same spot. The spot's collider must still be on after the
// piece is taken, while the piece loses its own collider, and the completion must show its effect
// both times.
TEST_P(SpotsThatStayOpen, TakeASecondItemAndRunTheirCompletionAgain) {
  const OpenSpotCase& c = GetParam();
  CollisionLaptop& target = spot("Spot", {-3, 0}, c.kind);
  const ObjectRef at = target.object().ref();
  frames(1);
  for (int round = 0; round < 2; ++round) {
    const ObjectRef piece =
        item(std::string("Piece ") + std::to_string(round), {4, -3}, c.kind, c.working)
            .object()
            .ref();
    frames(1);
    ASSERT_TRUE(dragOnto(piece, at)) << c.name << " round " << round;
    EXPECT_TRUE(colliderOn(at)) << c.name;
    EXPECT_EQ(piece->get<Collider>(), nullptr) << c.name;
    // Long enough for the piece to reach its place and for the completion's own moves to finish,
    // in every case of the table.
    seconds(2.2f);
    EXPECT_EQ(piece->localPosition(), c.itemEndsAt) << c.name;
    EXPECT_TRUE(c.completionRan(*this)) << c.name << " round " << round;
    c.undoCompletion(*this);
  }
}

// The name field becomes the end of the test's name, so it must be unique in the list and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Spots, SpotsThatStayOpen,
    ::testing::Values(OpenSpotCase{"BeltColl",
                                   ItemType::Belts,
                                   ItemWorking::BeltColl,
                                   {-1.113f, 0.458f, 0},
                                   [](LaptopBench& b) {
                                     return b.colliderOn(b.level().processorplate) &&
                                            b.colliderOn(b.level().plateColl) &&
                                            b.level().processorplate->get<Animator>()->enabled();
                                   },
                                   [](LaptopBench& b) {
                                     // With both colliders off again, the second belt has to open
                                     // them anew.
                                     b.level().processorplate->get<Collider>()->setEnabled(false);
                                     b.level().plateColl->get<Collider>()->setEnabled(false);
                                   }},
                      OpenSpotCase{"plateColl",
                                   ItemType::plate,
                                   ItemWorking::plateColl,
                                   {-17.14f, 3.93f, 0},
                                   [](LaptopBench& b) {
                                     return b.level().newPlate->localPosition() ==
                                                Vec3{-6.86f, 1.67f, 0} &&
                                            b.colliderOn(b.level().newPlate) &&
                                            b.colliderOn(b.level().newPLateColl);
                                   },
                                   [](LaptopBench& b) {
                                     // Moves the plate off its end position of x -6.86, so the
                                     // next round must bring it in again.
                                     b.level().newPlate->setLocalPosition({-12, 1.67f, 0});
                                     b.level().newPlate->get<Collider>()->setEnabled(false);
                                   }},
                      OpenSpotCase{"newPlateColl",
                                   ItemType::newPlate,
                                   ItemWorking::newPlateColl,
                                   {1.34f, 0.41f, 0},
                                   [](LaptopBench& b) {
                                     return b.level().greaseGun->localPosition() ==
                                                Vec3{7.5f, -1.86f, 0} &&
                                            b.colliderOn(b.level().greaseGun) &&
                                            b.colliderOn(b.level().greese);
                                   },
                                   [](LaptopBench& b) {
                                     // The gun goes back to x 12, away from the 7.5 where the
                                     // completion leaves it.
                                     b.level().greaseGun->setLocalPosition({12, -1.86f, 0});
                                     b.level().greaseGun->get<Collider>()->setEnabled(false);
                                   }},
                      OpenSpotCase{"greeseColl",
                                   ItemType::greese,
                                   ItemWorking::greeseColl,
                                   {2.89f, 1.83f, 0},
                                   [](LaptopBench& b) {
                                     return b.colliderOn(b.level().Inject) &&
                                            b.level().injectArrow->activeSelf();
                                   },
                                   [](LaptopBench& b) {
                                     b.level().Inject->get<Collider>()->setEnabled(false);
                                     b.level().injectArrow->setActive(false);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressing the cover swaps the lid's indicator for the camera arrow; the bin taking the cover
// hides the arrow, closes the bin and wakes the broken parts. These checks come before any wait,
// while the cover's own move away is checked a second later.
TEST_F(LaptopTargets, TheCoverGoesAndTheBrokenPartsWakeAtOnce) {
  LAPTOPManager& m = level();
  // The parts refer to their clip by this name, so it goes into the world's table before they are
  // made.
  auto wobble = std::make_shared<AnimationClip>();
  wobble->id = "wobble";
  w.animations()["wobble"] = wobble;
  for (float x : {-5.0f, -4.0f}) {
    Drag_LAPTOP& part =
        item("Broken Part", {x, -4}, ItemType::brokenParts, ItemWorking::BrokenTrayParts);
    // Starts closed, so that an open collider later on shows that the part was woken.
    part.object().get<Collider>()->setEnabled(false);
    part.object().add<ClipAnimation>().clip = "wobble";
    m.BrokenParts.push_back(part.object().ref());
  }
  CollisionLaptop& bin = spot("Bin", {-6, 0}, ItemType::RemoveDisplay);
  Drag_LAPTOP& cover = m.backColl->add<Drag_LAPTOP>();
  cover.itemType = ItemType::RemoveDisplay;
  cover.itemWorking = ItemWorking::DisplayColl;
  cover.myMainObj = bin.object().ref();
  m.backColl->get<Collider>()->setEnabled(true);
  m.LidIndicator->setActive(true);
  frames(1);
  // A press without movement is enough to change the two hints, so they are checked before the
  // glide.
  pointer(m.backColl->worldPosition().xy(), true);
  EXPECT_FALSE(m.LidIndicator->activeSelf());
  EXPECT_TRUE(m.camArrow->activeSelf());
  pressAndGlide(m.backColl->worldPosition().xy(), {-6, 0});
  ASSERT_EQ(m.backColl->get<Drag_LAPTOP>(), nullptr);
  EXPECT_FALSE(m.camArrow->activeSelf());
  EXPECT_FALSE(colliderOn(bin.object().ref()));
  for (const ObjectRef& part : m.BrokenParts) {
    EXPECT_TRUE(colliderOn(part));
    EXPECT_TRUE(part->get<ClipAnimation>()->isPlaying());
  }
  pointer({-6, 0}, false);
  seconds(1);
  EXPECT_EQ(m.backColl->worldPosition(), (Vec3{-16.09f, 0, 0}));
  EXPECT_TRUE(sounds().empty());  // the cover goes without a sound
}

// --- Spots that fade under a tool

struct FadeCase {
  const char* name;
  ItemType kind;
  ItemWorking working;
  // Counted in fade steps, after the frame in which the overlap begins.
  int completesOnStep;
};
class FadingSpots : public LaptopBench, public ::testing::WithParamInterface<FadeCase> {};

// A dirt spot (step 0.2) keeps a tiny alpha after five steps in single precision and is gone on
// the seventh; a rust spot (step 0.02) on the 52nd.
TEST_P(FadingSpots, CompleteOnTheirPhysicsStep) {
  // Tool and spot are made at the same place and the pointer is not used: the overlap alone makes
  // the spot fade.
  const FadeCase& c = GetParam();
  CollisionLaptop& s = spot("Spot", {0, 0}, c.kind);
  // The spot is listed where its own tool looks for its row: bufferGrunches for the buffer, Rusts
  // for the rust remover. As the only entry, it completes the row by itself.
  ObjectRef group = s.object().ref();
  (c.working == ItemWorking::BufferGrunch ? level().bufferGrunches : level().Rusts) = {group};
  const ObjectRef tool = item("Tool", {0, 0}, c.kind, c.working).object().ref();
  w.frame(0.02f);  // the overlap starts: entering, nothing fades yet
  int step = 0;
  // The tool loses its drag component when the row completes, which ends the loop. The limit of 80
  // lies above the longest case, 52, and keeps a spot that does not fade from hanging the test.
  while (tool->get<Drag_LAPTOP>() && step < 80) {
    // Each 0.02 s frame gives one physics step, so the loop counts steps exactly; the 1/60 s
    // frames of frames() would not line up with them.
    w.frame(0.02f);
    ++step;
  }
  EXPECT_EQ(step, c.completesOnStep);
  EXPECT_FALSE(colliderOn(group));
  EXPECT_FALSE(s.object().get<Animator>()->enabled());
  EXPECT_EQ(s.completedTask, 1);
  EXPECT_NE(tool->get<Collider>(), nullptr);  // locked with its collider kept
  EXPECT_EQ(taskCompletes(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FadingSpots,
    ::testing::Values(FadeCase{"Buffer", ItemType::Buffer, ItemWorking::BufferGrunch, 7},
                      FadeCase{"RustRemover", ItemType::RustRemover, ItemWorking::Rust, 52}),
    [](const auto& info) { return std::string(info.param.name); });

// The tool decides both the speed of the fade and whose count goes up: the rust spot loses 0.2 a
// step as dirt does, and the finished spot is credited to the dirt row.
TEST_F(LaptopTargets, TheBufferOverARustSpotFadesItAtItsOwnStepAndCountsTheDirt) {
  LAPTOPManager& m = level();
  CollisionLaptop& rustSpot = spot("Rust Spot", {0, 0}, ItemType::RustRemover);
  m.Rusts = {rustSpot.object().ref()};
  // Out of the buffer's reach, so any count it gets comes from the rust spot. It needs two, so
  // that one count does not complete the row.
  CollisionLaptop& dirt = spot("Dirt Spot", {5, 3}, ItemType::Buffer, 2);
  m.bufferGrunches = {dirt.object().ref()};
  item("Buffer", {0, 0}, ItemType::Buffer, ItemWorking::BufferGrunch);
  for (int i = 0; i < 3; ++i) w.frame(0.02f);  // entering, then two fade steps
  // Two steps of 0.2 from full alpha: 1 - 0.4 = 0.6.
  EXPECT_FLOAT_EQ(rustSpot.object().get<Sprite>()->alpha(), 0.6f);
  // Five more make seven fade steps, the number the buffer needs for a spot of its own.
  for (int i = 0; i < 5; ++i) w.frame(0.02f);
  EXPECT_FALSE(colliderOn(m.Rusts[0]));
  EXPECT_EQ(dirt.completedTask, 1);
  EXPECT_EQ(rustSpot.completedTask, 0);
  EXPECT_TRUE(w.log().lines(LogKind::Game).empty());  // only the rust remover says "rust"
}

TEST_F(LaptopTargets, TheRustRemoverSaysRustOnEveryStepEvenOffTheSpotsPicture) {
  CollisionLaptop& rustSpot = spot("Rust Spot", {0, 0}, ItemType::RustRemover);
  // The collider now reaches x 2 while the picture still ends at x 0.5. The remover, one unit wide
  // at x 1.2, spans 0.7 to 1.7: inside the collider, clear of the picture.
  rustSpot.object().get<Collider>()->size = {4, 4};
  level().Rusts = {rustSpot.object().ref()};
  item("Rust Remover", {1.2f, 0}, ItemType::RustRemover, ItemWorking::Rust);
  for (int i = 0; i < 6; ++i) w.frame(0.02f);  // one entering step, five staying ones
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>(5, "rust"));
  EXPECT_EQ(rustSpot.object().get<Sprite>()->alpha(), 1.0f);  // outside its picture: no fade
}

// The drive must stay closed while the remover is on its way out, so it is checked once just after
// the tool is taken and again when the tool has arrived.
TEST_F(LaptopTargets, TheLastRustSpotSendsTheRemoverAwayThenOpensTheOldDrive) {
  LAPTOPManager& m = level();
  CollisionLaptop& rustSpot = spot("Rust Spot", {0, 0}, ItemType::RustRemover);
  // Less than one rust step of 0.02, so the first fade step uses it up and three frames are
  // enough: one to enter and two to fade and complete.
  rustSpot.object().get<Sprite>()->color.a = 0.01f;
  m.Rusts = {rustSpot.object().ref()};
  m.indicator->setActive(true);
  const ObjectRef tool =
      item("Rust Remover", {0, 0}, ItemType::RustRemover, ItemWorking::Rust).object().ref();
  for (int i = 0; i < 3; ++i) w.frame(0.02f);
  ASSERT_EQ(tool->get<Drag_LAPTOP>(), nullptr);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(m.SSD));
  // Just over a second, so that the remover's move has ended and what follows it has run.
  seconds(1.05f);
  EXPECT_EQ(tool->worldPosition(), (Vec3{13.05f, 0, 0}));
  EXPECT_TRUE(colliderOn(m.SSD));
  EXPECT_TRUE(m.SSD->get<Animator>()->enabled());
  EXPECT_TRUE(colliderOn(m.SSDcollider));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Task Complete", "Back Swipe"}));
}

// The press opens the hole, the hole takes the screw, the first completion sound comes 1.5 s later
// and the key is stored at 3 s, by which time the tray has left and the next button shows.
TEST_F(LaptopTargets, TheLastScrewEndsTheLevelThreeSecondsAfterItIsTakenIn) {
  LAPTOPManager& m = level();
  CollisionLaptop& hole = spot("Screw Hole", {-2, -2}, ItemType::NailTray);
  hole.object().get<Collider>()->setEnabled(false);
  hole.object().get<Sprite>()->visible = false;
  // The only hole in the row, which makes this screw the last one.
  m.solderingParts = {hole.object().ref()};
  const ObjectRef screw = item("Tray Screw", {5, -1}, ItemType::NailTray, ItemWorking::NailTrayColl,
                               hole.object().ref())
                              .object()
                              .ref();
  // Placed away from its exit position, so that ending at x 20.53 shows it was sent out.
  m.nailTray->setWorldPosition({6.79f, -0.64f, 0});
  frames(1);
  pointer({5, -1}, true);
  EXPECT_TRUE(colliderOn(hole.object().ref()));  // the press shows its hole
  // Done by hand instead of with dragOnto(), because the hole is checked between the press and the
  // drag.
  for (int i = 0; i < 60 && screw->get<Drag_LAPTOP>(); ++i) pointer({-2, -2}, true);
  ASSERT_EQ(screw->get<Drag_LAPTOP>(), nullptr);
  // Read right after the frame that took the screw; the delays below are measured from here, with
  // two frames of tolerance.
  const double taken = w.gameTime();
  EXPECT_EQ(screw->parent(), m.newPlate);
  EXPECT_FALSE(hole.object().get<Sprite>()->visible);
  pointer({-2, -2}, false);
  // Stops at the frame that stores the key, or after 300 frames, which is 5 s. The space at the
  // end of the key is part of its name.
  for (int i = 0; i < 300 && !w.store().has("Game Console "); ++i) frames(1);
  ASSERT_TRUE(w.store().has("Game Console "));
  // timeOf() gives the first entry, so this is the earlier of the two completion sounds counted
  // below.
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - taken, 1.5, 2.0 / 60);
  EXPECT_NEAR(timeOf(LogKind::Store, "Game Console =4") - taken, 3.0, 2.0 / 60);
  EXPECT_EQ(m.nailTray->localPosition(), (Vec3{20.53f, 0, 0}));
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_EQ(taskCompletes(), 2);
  // The screw now hangs under the new plate, yet in world coordinates it rests exactly where the
  // hole is.
  EXPECT_EQ(screw->worldPosition(), (Vec3{-2, -2, 0}));
}

}  // namespace
}  // namespace fb::test
