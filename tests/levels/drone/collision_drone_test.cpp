// The drone drop targets: the spot that takes the old parts away, the new parts' places, the
// protector and the new lens, and the rust patches and scratched areas that fade.
#include "tests/levels/drone/drone_fixture.h"

namespace fb::test {
using namespace fb::drone;
namespace {

struct DroneTargets : DroneBench {
  // Four new-part places, each with its new part waiting off the screen.
  void makeNewParts() {
    DroneManager& m = level();
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i + 1);
      // The places stand in a row at y 2, three units apart: x is -4.5, -1.5, 1.5 and 4.5.
      CollisionDrone& place =
          spot("Place " + n, {-4.5f + 3 * static_cast<float>(i), 2}, ItemType::NewParts, 4);
      // Closed from the start, so that a test can see the fourth old part open them; tests that
      // skip that step open them by hand.
      place.object().get<Collider>()->setEnabled(false);
      m.NewTrayColl.push_back(place.object().ref());
      Drag_Drone& part = item("New Part " + n, {20, -2.62f}, ItemType::NewParts,
                              ItemWorking::NewPartsColl, place.object().ref());
      // Filled in step with NewTrayColl: the part at index i names the place at index i, and the
      // tests rely on that when they pair them.
      m.newMoreColl.push_back(part.object().ref());
    }
  }
  // Builds a row of spots three units apart and gives each the size of its group. Colliders start
  // off and animators on, the opposite of what opening and then completing a spot leaves behind.
  std::vector<ObjectRef> fadeGroup(const char* name, ItemType kind, int size, Vec2 from) {
    std::vector<ObjectRef> group;
    for (int i = 0; i < size; ++i) {
      CollisionDrone& s = spot(std::string(name) + " " + std::to_string(i + 1),
                               {from.x + 3 * static_cast<float>(i), from.y}, kind, size);
      s.object().get<Collider>()->setEnabled(false);
      s.object().get<Animator>()->setEnabled(true);
      group.push_back(s.object().ref());
    }
    return group;
  }
  // Holds the held tool over the spot until a completion takes it from the player; how many
  // times the spot's alpha went down on the way.
  int reductionsUntilTaken(ObjectRef tool, ObjectRef spot, int maxFrames) {
    int reductions = 0;
    float alpha = spot->get<Sprite>()->alpha();
    // A completion removes the tool's DraggableItem, which is what ends the loop; maxFrames only
    // bounds a hold that never completes, and the check after the loop then fails.
    for (int f = 0; f < maxFrames && tool->get<DraggableItem>(); ++f) {
      pointer(spot->worldPosition().xy(), true);
      // Compares once for each pointer call, so the count is right only while a call runs no more
      // than one physics step; two reductions within one call would count as one.
      if (spot->get<Sprite>()->alpha() < alpha) ++reductions;
      alpha = spot->get<Sprite>()->alpha();
    }
    EXPECT_EQ(tool->get<DraggableItem>(), nullptr);
    return reductions;
  }
  // Holds the tool over a spot for `steps` physics steps.
  void holdOver(ObjectRef tool, ObjectRef spot, int steps) {
    // The first press is at the tool's own position to pick it up, and is not one of the steps
    // held over the spot.
    pointer(tool->worldPosition().xy(), true);
    for (int i = 0; i < steps; ++i) pointer(spot->worldPosition().xy(), true);
  }
};

TEST_F(DroneTargets, TheTakeAwaySpotCountsItselfAndTheFourthOpensThePlaces) {
  DroneManager& m = level();
  makeNewParts();
  CollisionDrone& bin = spot("Chute", {6, 0}, ItemType::brokenParts);
  m.indicator->setActive(true);
  std::vector<ObjectRef> old;
  // One more part than the four that open the places, kept for the end of the test. They lie 1.5
  // units apart, from x -7.5 to -1.5.
  for (int i = 0; i < 5; ++i)
    old.push_back(item("Old Part " + std::to_string(i + 1),
                       {-7.5f + 1.5f * static_cast<float>(i), -3}, ItemType::brokenParts,
                       ItemWorking::collision, bin.object().ref())
                      .object()
                      .ref());
  frames(1);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(dragOnto(old[static_cast<size_t>(i)], bin.object().ref())) << i;
    EXPECT_TRUE(colliderOn(bin.object().ref()));  // the spot stays open
    // The places must stay closed through the first three parts and open during the fourth.
    EXPECT_EQ(colliderOn(m.NewTrayColl[0]), i == 3);
  }
  EXPECT_FALSE(m.indicator->activeSelf());
  // The spot that takes the parts keeps the count itself; the new places, though opened by it,
  // still stand at zero.
  EXPECT_EQ(bin.completedTask, 4);
  EXPECT_EQ(m.NewTrayColl[0]->get<DropTarget>()->completedTask, 0);
  // One slide of the first new part per place, each with its swipe, on top of the four parts'.
  EXPECT_EQ(count("Back Swipe"), 4 + 4);
  seconds(1.1f);
  EXPECT_EQ(old[0]->worldPosition(), (Vec3{-14.45f, 2.52f, 0}));
  EXPECT_EQ(old[0]->get<Sprite>()->order, bin.object().get<Sprite>()->order);
  // All four slides were sent to the first new part, so it alone has left x 20 while the second
  // still waits there.
  EXPECT_EQ(m.newMoreColl[0]->localPosition(), (Vec3{13.79f, -2.62f, 0}));
  EXPECT_EQ(m.newMoreColl[1]->localPosition(), (Vec3{20, -2.62f, 0}));
  const auto lines = w.log().lines(LogKind::Game);
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "Old Part " + std::to_string(i);
    // Each part leaves two log lines, its bare name and its name after "drag script ". They are
    // searched for, so the order of the lines and any others do not matter.
    EXPECT_NE(std::find(lines.begin(), lines.end(), name), lines.end()) << name;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "drag script " + name), lines.end()) << name;
  }

  // A fifth is taken the same way and opens and slides again.
  ASSERT_TRUE(dragOnto(old[4], bin.object().ref()));
  // Five swipes for the parts and two rounds of four slides make 13: the opening runs again for
  // every part from the fourth on.
  EXPECT_EQ(count("Back Swipe"), 5 + 8);
}

TEST_F(DroneTargets, EachNewPartBringsTheNextAndTheFourthOpensTheFrontSwitch) {
  DroneManager& m = level();
  makeNewParts();
  for (const ObjectRef& place : m.NewTrayColl) place->get<Collider>()->setEnabled(true);
  // Brought by hand from x 20 to x 6 so that the pointer can pick it up. Each later part is moved
  // the same way, once its own slide has been checked.
  m.newMoreColl[0]->setLocalPosition({6, -2.62f, 0});
  frames(1);
  for (size_t i = 0; i < 4; ++i) {
    const ObjectRef part = m.newMoreColl[i];
    const ObjectRef place = m.NewTrayColl[i];
    pointer(part->worldPosition().xy(), true);
    EXPECT_TRUE(place->get<Sprite>()->visible);  // held, its place shows
    // Keeps the part over its place until its DraggableItem is gone, the sign that it was taken.
    // This happens with the pointer still down, so the release further on is no longer part of the
    // drop.
    for (int f = 0; f < 30 && part->get<DraggableItem>(); ++f)
      pointer(place->worldPosition().xy(), true);
    ASSERT_EQ(part->get<DraggableItem>(), nullptr) << i;
    EXPECT_EQ(part->get<Collider>(), nullptr);
    EXPECT_EQ(part->parent(), place);
    EXPECT_FALSE(place->get<Sprite>()->visible);
    EXPECT_FALSE(colliderOn(place));
    EXPECT_FALSE(place->get<Animator>()->enabled());
    EXPECT_EQ(count("AnyThing Place"), static_cast<int>(i));  // sounds on arrival, not yet
    pointer(place->worldPosition().xy(), false);
    seconds(1.05f);
    EXPECT_EQ(count("AnyThing Place"), static_cast<int>(i) + 1);
    // Zero is measured from the new parent, so the part has come to rest exactly on its place.
    EXPECT_EQ(part->localPosition(), (Vec3{0, 0, 0}));
    // Each place takes a single part, yet the place at index i shows i + 1: the count runs on
    // through the group, and the fourth place is the one that reads 4.
    EXPECT_EQ(place->get<DropTarget>()->completedTask, static_cast<int>(i) + 1);
    if (i < 3) {
      EXPECT_EQ(m.newMoreColl[i + 1]->localPosition(), (Vec3{13.79f, -2.62f, 0}));
      m.newMoreColl[i + 1]->setLocalPosition({6, -2.62f, 0});
    }
    EXPECT_EQ(colliderOn(m.switchFront), i == 3);
    EXPECT_EQ(m.indicator->activeSelf(), i == 3);
  }
  EXPECT_EQ(count("Back Swipe"), 3);  // nothing more slides in after the fourth
}

TEST_F(DroneTargets, ThePartOfAnotherPlaceIsNotTaken) {
  DroneManager& m = level();
  makeNewParts();
  for (const ObjectRef& place : m.NewTrayColl) place->get<Collider>()->setEnabled(true);
  frames(1);
  m.newMoreColl[1]->setWorldPosition({6, -3, 0});
  // The part has the right kind but names the second place, so the kind alone is not enough. The
  // drag onto its own place afterwards shows that the refusal left it usable.
  EXPECT_FALSE(dragOnto(m.newMoreColl[1], m.NewTrayColl[0], 20));
  EXPECT_EQ(m.NewTrayColl[0]->get<DropTarget>()->completedTask, 0);
  EXPECT_TRUE(dragOnto(m.newMoreColl[1], m.NewTrayColl[1]));
}

TEST_F(DroneTargets, TheProtectorBringsTheInjectorAndThenTheRustPatchesOpen) {
  DroneManager& m = level();
  m.BrokenTrayParts = fadeGroup("Rust", ItemType::RustRemover, 2, {-3, -3});
  CollisionDrone& place = spot("Protector Place", {0, 2}, ItemType::NewProtector);
  Drag_Drone& protector = item("Protector", {6, 2}, ItemType::NewProtector, ItemWorking::NewProColl,
                               place.object().ref(), 20);
  const ObjectRef p = protector.object().ref();
  m.indicator->setActive(true);
  frames(1);
  pointer({6, 2}, true);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_TRUE(m.ArrowIndicator->activeSelf());
  for (int f = 0; f < 30 && p->get<DraggableItem>(); ++f) pointer({0, 2}, true);
  ASSERT_EQ(p->get<DraggableItem>(), nullptr);
  EXPECT_EQ(p->get<Sprite>()->order, 20);  // restored from the lift
  EXPECT_FALSE(m.ArrowIndicator->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());        // no release shows it again
  EXPECT_TRUE(colliderOn(place.object().ref()));  // stays open
  pointer({0, 2}, false);
  // The first of two waits: the protector finishes its flight while the rust is still closed. Only
  // after the second, when the injector has arrived, do both patches open.
  seconds(1.05f);
  EXPECT_EQ(p->localPosition(), (Vec3{-15.77f, 1.1f, 0}));
  EXPECT_FALSE(colliderOn(m.BrokenTrayParts[0]));
  seconds(1);
  EXPECT_EQ(m.inject->worldPosition(), (Vec3{6.39f, -2.76f, 0}));
  for (const ObjectRef& rust : m.BrokenTrayParts) EXPECT_TRUE(colliderOn(rust));
  EXPECT_EQ(count("Back Swipe"), 2);
}

TEST_F(DroneTargets, RustTakesFiftyTwoStepsThenTheRemoverFliesOffAndTheBufferComes) {
  DroneManager& m = level();
  // Groups of one, so that a single finished patch completes the whole stage.
  m.BrokenTrayParts = fadeGroup("Rust", ItemType::RustRemover, 1, {-3, -3});
  m.bufferGrunches = fadeGroup("Scratch", ItemType::Buffer, 1, {3, -3});
  const ObjectRef rust = m.BrokenTrayParts[0];
  rust->get<Collider>()->setEnabled(true);
  Drag_Drone& remover =
      item("Rust Remover", {-6, 3}, ItemType::RustRemover, ItemWorking::Rust, rust);
  const ObjectRef r = remover.object().ref();
  m.indicator->setActive(true);
  frames(1);
  pointer({-6, 3}, true);
  // 51 reductions of 0.02 bring it below 0; the next physics step completes it.
  EXPECT_EQ(reductionsUntilTaken(r, rust, 200), 51);
  // Fifty reductions of 0.02 would make exactly 1 on paper, but 51 are counted, so a full alpha
  // must still be a little above 0 after the fiftieth in float arithmetic.
  EXPECT_LE(rust->get<Sprite>()->alpha(), 0.0f);
  EXPECT_FALSE(colliderOn(rust));
  EXPECT_FALSE(rust->get<Animator>()->enabled());
  EXPECT_TRUE(r->get<Collider>() != nullptr);  // the remover keeps its collider
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(count("Back Swipe"), 1);
  EXPECT_EQ(count("Task Complete"), 0);
  pointer(rust->worldPosition().xy(), false);
  seconds(1.05f);
  EXPECT_EQ(r->worldPosition(), (Vec3{13.05f, 0, 0}));
  // The remover has left but the buffer has not arrived, and the scratch has to wait for the
  // buffer.
  EXPECT_FALSE(colliderOn(m.bufferGrunches[0]));
  seconds(1);
  EXPECT_EQ(m.buffer->worldPosition(), (Vec3{7.55f, -2.58f, 0}));
  EXPECT_TRUE(colliderOn(m.bufferGrunches[0]));
  EXPECT_EQ(count("Back Swipe"), 1);  // the buffer comes in without a sound
}

TEST_F(DroneTargets, AScratchCompletesOnTheSeventhStepAndTheBufferBringsTheLens) {
  DroneManager& m = level();
  m.bufferGrunches = fadeGroup("Scratch", ItemType::Buffer, 1, {3, -3});
  const ObjectRef scratch = m.bufferGrunches[0];
  scratch->get<Collider>()->setEnabled(true);
  // The lens is hung on a parent away from the origin, so that the check on its local position can
  // tell local from world coordinates: -8.74 and -1.32 under {2, 1} are -6.74 and -0.32 in the
  // world.
  ObjectRef mount = thing("Camera", {2, 1});
  m.newLens->setParent(mount);
  m.newLens->get<Collider>()->setEnabled(false);
  Drag_Drone& buffer = item("Buffer Tool", {-6, 3}, ItemType::Buffer, ItemWorking::BufferGrunch);
  const ObjectRef b = buffer.object().ref();
  frames(1);
  pointer({-6, 3}, true);
  // Five reductions of 0.2 leave a tiny positive alpha, the sixth goes below 0, the seventh
  // physics step completes it.
  EXPECT_EQ(reductionsUntilTaken(b, scratch, 40), 6);
  EXPECT_TRUE(sounds().empty());  // no sound, not even a completion
  pointer(scratch->worldPosition().xy(), false);
  seconds(1.05f);
  EXPECT_EQ(b->worldPosition(), (Vec3{14.46f, -3.68f, 0}));
  seconds(1);
  EXPECT_EQ(m.newLens->localPosition(), (Vec3{-8.74f, -1.32f, 0}));
  EXPECT_TRUE(colliderOn(m.newLens));
  EXPECT_TRUE(colliderOn(m.newLensCOll));
}

TEST_F(DroneTargets, TheNewLensGoesOnAndOpensTheObjectsOfTheNailTrayList) {
  DroneManager& m = level();
  ObjectRef mount = thing("Camera", {2, 1});
  CollisionDrone& place = spot("Lens Mount Place", {2, 1}, ItemType::NewLens, 1, mount);
  Drag_Drone& lens =
      item("Lens", {-5, -3}, ItemType::NewLens, ItemWorking::NewLensCollider, place.object().ref());
  lens.object().setParent(mount);
  const ObjectRef l = lens.object().ref();
  // Replaces the level's own lens in the manager, so that newLensInPlace at the end answers for
  // the lens dragged here.
  m.newLens = l;
  for (int i = 0; i < 2; ++i) {
    // Made with collider and animator both off, so that the lens has to switch on each of them.
    ObjectRef o = closed("Opened " + std::to_string(i), {-4, 4});
    o->add<Animator>().setEnabled(false);
    m.CollNailTray.push_back(o);
  }
  frames(1);
  pointer({-5, -3}, true);
  EXPECT_TRUE(m.indicator->activeSelf());  // held, the hint shows
  for (int f = 0; f < 30 && l->get<DraggableItem>(); ++f) pointer({2, 1}, true);
  ASSERT_EQ(l->get<DraggableItem>(), nullptr);
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(place.object().ref()));
  EXPECT_EQ(count("Back Swipe"), 1);
  pointer({2, 1}, false);
  // The lens has been taken but is still flying to its mount; the objects open at the end of that
  // move and not at the drop.
  EXPECT_FALSE(colliderOn(m.CollNailTray[0]));
  seconds(1.05f);
  EXPECT_EQ(l->localPosition(), (Vec3{0.07f, -0.06f, 0}));
  for (const ObjectRef& o : m.CollNailTray) {
    EXPECT_TRUE(colliderOn(o));
    EXPECT_TRUE(o->get<Animator>()->enabled());
  }
  EXPECT_TRUE(m.newLensInPlace());
}

TEST_F(DroneTargets, TheBufferLeavesALensThatIsAlreadyOnItsMount) {
  DroneManager& m = level();
  m.bufferGrunches = fadeGroup("Scratch", ItemType::Buffer, 1, {3, -3});
  m.bufferGrunches[0]->get<Collider>()->setEnabled(true);
  // The missing drag component and the new position stand for a lens that was placed earlier,
  // without playing those steps.
  w.destroyComponent(*m.newLens->get<DraggableItem>());  // greased in and placed first
  m.newLens->setWorldPosition({0, -1, 0});
  Drag_Drone& buffer = item("Buffer Tool", {-6, 3}, ItemType::Buffer, ItemWorking::BufferGrunch);
  frames(1);
  // Ten steps are more than the seven a scratch needs, so the buffer's stage is really completed
  // before the lens is looked at.
  holdOver(buffer.object().ref(), m.bufferGrunches[0], 10);
  pointer({3, -3}, false);
  // The buffer's exit and the lens's entry together took about two seconds in the test above, so
  // after three an unmoved lens was left out and is not merely late.
  seconds(3);
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{0, -1, 0}));
  EXPECT_FALSE(colliderOn(m.newLensCOll));
}

TEST_F(DroneTargets, TheTraysSlideInWhenTheSceneCallsForThem) {
  DroneManager& m = level();
  // The kind and position of this spot do not matter: it only gives access to the two calls, which
  // move the manager's trays and not the spot.
  CollisionDrone& t = spot("Any Spot", {0, 0}, ItemType::notDefine);
  frames(1);
  t.NewTray();
  t.NewTrayMore();
  seconds(1.05f);
  EXPECT_EQ(m.newTray->localPosition(), (Vec3{8.34f, 0, 0}));
  EXPECT_EQ(m.newbrokenMoreTray->localPosition(), (Vec3{8.34f, 0, 0}));
}

TEST_F(DroneTargets, EveryEnteringColliderIsLoggedAndOnlyTheSameKindReacts) {
  CollisionDrone& bin = spot("Chute", {0, -2}, ItemType::CamerBack);
  Drag_Drone& other = item("Stray Part", {-5, -2}, ItemType::brokenParts, ItemWorking::collision);
  frames(1);
  EXPECT_FALSE(dragOnto(other.object().ref(), bin.object().ref(), 10));
  EXPECT_EQ(bin.completedTask, 0);
  // The whole game log is compared. The "drag script" line is there, but the bare name that a
  // taken part also leaves is missing, since the kinds differ.
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>{"drag script Stray Part"});
}

}  // namespace
}  // namespace fb::test
