// The DSLR controller's steps: screws, the front and photo switches, the camera button, the
// unlock and the way back to the selection.
#include "core/wires.h"
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/dslr/dslr_fixture.h"

namespace fb::test {
using namespace fb::dslr;
namespace {

using DslrController = DslrBench;

TEST_F(DslrController, ScrewsComeOutOneByOneAndOnlyTheFourthFreesTheCover) {
  frames(1);
  DSLRManager& m = level();
  ObjectRef first = m.Nuts[0];
  // Read before the tap, because the tap moves the screw. From 3 the target is 2.9, and as a local
  // y on the parent lifted by 2 that is about 4.9 in the world.
  const float worldY = first->worldPosition().y;  // 3, on a parent lifted by 2
  tap(first);
  EXPECT_FALSE(colliderOn(first));
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
  tap(first);  // its collider is off: the press reaches nothing
  EXPECT_EQ(count("Nails Swipe"), 1);

  seconds(0.5f);
  // The target is the world y less 0.1, but it is applied to the local y.
  EXPECT_FLOAT_EQ(first->localPosition().y, worldY - 0.1f);
  // About 1.5 s after the tap the screw has moved and faded out, and only then is it counted. One
  // of four leaves the cover locked.
  seconds(1);
  EXPECT_EQ(first->get<Sprite>()->alpha(), 0.0f);
  EXPECT_EQ(m.completedNut, 1);
  EXPECT_FALSE(colliderOn(m.cameraBack));

  // The three are tapped in quick succession, so their moves and fades overlap and each keeps its
  // own time.
  for (int i = 1; i < 4; ++i) tap(m.Nuts[static_cast<size_t>(i)]);
  seconds(1.3f);
  EXPECT_EQ(m.completedNut, 1);  // the other three are still fading
  EXPECT_FALSE(colliderOn(m.cameraBack));
  EXPECT_FALSE(m.indicator->activeSelf());
  // At 1.3 s none of the three was counted and at about 1.6 s all are, so the count goes from 1 to
  // 4 and the cover is freed with a single completion sound and effect.
  seconds(0.3f);
  EXPECT_EQ(m.completedNut, 4);
  EXPECT_TRUE(colliderOn(m.cameraBack));
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

TEST_F(DslrController, ScrewIndexOutsideTheScrewsDoesNothing) {
  frames(1);
  // Sent straight to the controller, since no screw's button sends these. Index 4 is the first
  // past the four screws, and -1 tests the lower end.
  for (int32_t index : {4, -1, 100}) w.sendMessage(managerObject, "NutMoved", index);
  // Longer than the roughly 1.6 s a screw needs to be counted, so a late effect would be seen too.
  seconds(2);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
  for (const ObjectRef& screw : level().Nuts) EXPECT_TRUE(colliderOn(screw));
  EXPECT_EQ(level().completedNut, 0);
}

// Every handler the scene's buttons call: silent while the drag lock is set, working after.
struct LockedCase {
  // The handler's name as sendMessage takes it; it also becomes the suffix of the generated test.
  const char* method;
  int32_t argument;
  // Tells whether the handler's visible effect has happened. It has to be false on a fresh bench,
  // and as a plain function pointer it takes only lambdas without captures.
  bool (*acted)(DslrBench&);
};

class HandlersUnderTheDragLock : public DslrBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

TEST_P(HandlersUnderTheDragLock, DoNothingUntilTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  // A handler without an argument needs the shorter sendMessage call, so kNoArgument picks the
  // overload and is never passed on.
  auto send = [&] {
    if (c.argument == MyButton::kNoArgument)
      w.sendMessage(managerObject, c.method);
    else
      w.sendMessage(managerObject, c.method, c.argument);
  };
  Settinghandler::isDrag = true;
  send();
  // A whole second, so that an effect the handler merely delayed would also be caught.
  seconds(1);
  EXPECT_TRUE(sounds().empty()) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;

  Settinghandler::isDrag = false;
  send();
  // One frame is enough because each predicate looks at something the handler changes at once.
  // Only the first sound is compared, so later ones are allowed.
  frames(1);
  ASSERT_FALSE(sounds().empty()) << c.method;
  EXPECT_EQ(sounds().front(), "Nails Swipe") << c.method;
  EXPECT_TRUE(c.acted(*this)) << c.method;
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(LockedCase{"NutMoved", 0,
                                 [](DslrBench& b) { return !b.colliderOn(b.level().Nuts[0]); }},
                      LockedCase{"SwitchToFront", MyButton::kNoArgument,
                                 [](DslrBench& b) { return !b.colliderOn(b.level().switchFront); }},
                      LockedCase{"SwitchToTakePhoto", MyButton::kNoArgument,
                                 [](DslrBench& b) { return b.level().PhotoObj->activeSelf(); }},
                      LockedCase{"CameraButton", MyButton::kNoArgument,
                                 [](DslrBench& b) { return !b.level().cameraBtn->activeSelf(); }},
                      LockedCase{"Next", MyButton::kNoArgument,
                                 [](DslrBench& b) {
                                   // sceneInd is static and may still hold 2 from an earlier test,
                                   // so the active scene must also have become 1, the loading
                                   // scene.
                                   return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2;
                                 }}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(DslrController, CameraButtonHidesItselfAndTheKeyWaitsForTheSwingAndHalfASecond) {
  frames(1);
  DSLRManager& m = level();
  // Kept as a point so that the second tap can aim at the same place after the button has gone.
  const Vec2 at = m.cameraBtn->worldPosition().xy();
  pointer(at, true);
  const double pressed = w.gameTime();
  EXPECT_FALSE(m.cameraBtn->activeSelf());
  pointer(at, false);
  tap(at);  // gone: a second swing cannot start
  EXPECT_EQ(count("Nails Swipe"), 1);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe"), pressed, 1e-6);  // as the swing starts

  // Stops between two events: the swing ends with its completion at 5.0 s, and the key is due at
  // 5.5 s. At about 5.4 s the camera is home but nothing is stored; 0.2 s later it is.
  seconds(5.4f);
  EXPECT_FALSE(w.store().has("Smart Watch "));
  EXPECT_FALSE(m.nextBtn->activeSelf());
  EXPECT_EQ(m.camera->worldPosition(), (Vec3{0.3f, 0.3f, 0}));
  // The tolerance is one frame at 60 per second, about 0.017 s, plus a little for rounding,
  // because events fall on frame steps.
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - pressed, 5.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);

  seconds(0.2f);
  // The space at the end belongs to the key. The default of 0 cannot be mistaken for the stored 1.
  EXPECT_EQ(w.store().get("Smart Watch ", 0), 1);
  EXPECT_NEAR(timeOf(LogKind::Store, "Smart Watch =1") - pressed, 5.5, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_FALSE(m.SettingBtn->activeSelf());
}

TEST_F(DslrController, NextGoesToTheSelectionThroughTheLoadingScene) {
  frames(1);
  // The button is hidden until the level is finished, so it is shown by hand to let the tap reach
  // it.
  level().nextBtn->setActive(true);
  tap(level().nextBtn);
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

TEST_F(DslrController, PhotoSwitchShowsThePhotoView) {
  frames(1);
  DSLRManager& m = level();
  // Enabled by hand so that the tap lands without playing the steps that come before it.
  m.TakePhotoSwitch->get<Collider>()->setEnabled(true);
  tap(m.TakePhotoSwitch);
  EXPECT_FALSE(m.FrontCamera->activeSelf());
  EXPECT_TRUE(m.PhotoObj->activeSelf());
  EXPECT_FALSE(m.MainBg->activeSelf());
}

struct FrontSwitch : DslrBench {
  void SetUp() override {
    DslrBench::SetUp();
    // Wires built the way the scene loader builds the wire template.
    w.setPrefabBuilder([](World& world, const Prefab&, ObjectRef parent) {
      ObjectRef wire;
      {
        // The scope closes before activateNew, so the wire has its renderer and both end points
        // before anything on it is enabled.
        World::BuildScope scope(world);
        wire = world.create("Wire", parent);
        wire->add<LineRenderer>();
        auto& thread = wire->add<ThreadRenderer>();
        thread.arrayOfThreadPoints = {world.create("Start", wire), world.create("End", wire)};
      }
      world.activateNew(wire);
      return wire;
    });
    // The builder has to be set before this loop, because activating a holder makes its wire at
    // once. It ignores the prefab it is given, so the name set below does not affect what is
    // built.
    for (const char* name : {"Red Wire Socket", "Blue Wire Socket"}) {
      ObjectRef holder;
      {
        World::BuildScope scope(w);
        holder = thing(name);
        auto& a = holder->add<AttacherObjects>();
        a.startingStaticPoint = holder;
        a.endingMovingPoint = level().redEnd;
        a.ThreadPrefab.name = "Wire";
      }
      w.activateNew(holder);  // enabled: each makes its wire
      // The order matters: red is 0 and blue is 1 for attacher(), and the switch logs the sockets
      // in this order.
      level().Arrayofthreads.push_back(holder);
    }
  }
  AttacherObjects& attacher(size_t i) { return *level().Arrayofthreads[i]->get<AttacherObjects>(); }
};

TEST_F(FrontSwitch, RemovesTheWiresThenTurnsTheCameraToItsFront) {
  frames(1);
  DSLRManager& m = level();
  // Taken before the tap, which empties threadArray. These refs turn false only if the wire
  // objects themselves are destroyed, not merely dropped from the array.
  const ObjectRef redWire = attacher(0).threadArray.at(0);
  const ObjectRef blueWire = attacher(1).threadArray.at(0);
  tap(m.switchFront);
  EXPECT_FALSE(colliderOn(m.switchFront));
  EXPECT_EQ(w.log().lines(LogKind::Game),
            (std::vector<std::string>{"Red Wire Socket", "Blue Wire Socket"}));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(attacher(i).enabled());
    EXPECT_TRUE(attacher(i).threadArray.empty());
  }
  EXPECT_FALSE(redWire);
  EXPECT_FALSE(blueWire);

  // The turn has two parts: after one second the inside view is away at y -11 while the front is
  // still on its way, and by two seconds the front has arrived and its hint shows.
  seconds(1);
  EXPECT_EQ(m.CameraInside->localPosition(), (Vec3{0, -11, 0}));
  EXPECT_NE(m.FrontCamera->localPosition(), (Vec3{0, 0, 0}));
  seconds(1);
  EXPECT_EQ(m.FrontCamera->localPosition(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(m.camIndicator->activeSelf());
}

}  // namespace
}  // namespace fb::test
