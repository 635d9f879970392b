// The laptop controller's steps: opening, turning over, the six screws, greasing, the front
// camera and its photo, the unlock and the way back to the selection.
#include "core/wires.h"
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/laptop/laptop_fixture.h"

namespace fb::test {
using namespace fb::laptop;
namespace {

using LaptopController = LaptopBench;

// Opening the lid and turning the laptop over each hide one view and show the next, and each
// completes a step, so the counts at the end are totals for both presses.
TEST_F(LaptopController, OpeningAndTurningOverSwapTheViews) {
  frames(1);
  LAPTOPManager& m = level();
  tap(m.mainLaptop);
  EXPECT_FALSE(m.mainLaptop->activeSelf());
  EXPECT_TRUE(m.KeyboardLaptop->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete"}));

  // The first press put the indicator out, so it is lit again to prove that the second press hides
  // it too. The keyboard steps in between are skipped, so the battery switch's collider is opened
  // by hand.
  m.indicator->setActive(true);
  m.switchtolidabattery->get<Collider>()->setEnabled(true);
  tap(m.switchtolidabattery);
  EXPECT_FALSE(m.KeyboardLaptop->activeSelf());
  EXPECT_TRUE(m.BatteryLId->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(taskCompletes(), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
}

// A bench with a seventh screw: every removal from the sixth on frees the cover again.
TEST_F(LaptopController, TheSixthScrewsFadeNotItsPressFreesTheCoverAndLaterOnesRepeatIt) {
  frames(1);
  LAPTOPManager& m = level();
  // The argument must be the screw's own place in Nuts: the bench has six, so the seventh is index
  // 6.
  m.Nuts.push_back(button("Screw 7", {0, -3}, "NutMoved", 6));
  for (const ObjectRef& screw : m.Nuts) screw->get<Collider>()->setEnabled(true);
  const ObjectRef first = m.Nuts[0];
  // With the holder at 2 the local y starts at 1 and ends at 3 - 1 = 2, so in the world the screw
  // rises from 3 to 4.
  const float worldY = first->worldPosition().y;  // 3, on a holder lifted by 2
  tap(first);
  EXPECT_FALSE(colliderOn(first));
  tap(first);  // off: the press reaches nothing
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
  seconds(0.5f);
  // The target is the world y less 1, applied to the local y.
  EXPECT_FLOAT_EQ(first->localPosition().y, worldY - 1);
  // That makes 1.5 s since the press: a screw is counted when its fade ends, not when it is
  // pressed.
  seconds(1);
  EXPECT_EQ(first->get<Sprite>()->alpha(), 0.0f);
  EXPECT_EQ(m.completedNut, 1);

  // Each tap takes two frames, so the five take ten. After the 1.3 s below, the earliest of them
  // is about 1.45 s into its 1.5 s fade and the count still stands at 1; 0.3 s later all five have
  // finished.
  for (int i = 1; i < 6; ++i) tap(m.Nuts[static_cast<size_t>(i)]);
  const double sixthPressed = w.gameTime();
  seconds(1.3f);
  EXPECT_EQ(m.completedNut, 1);  // still fading
  EXPECT_FALSE(m.LidIndicator->activeSelf());
  EXPECT_FALSE(colliderOn(m.backColl));
  seconds(0.3f);
  EXPECT_EQ(m.completedNut, 6);
  EXPECT_TRUE(m.LidIndicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.backColl));
  EXPECT_EQ(taskCompletes(), 1);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - sixthPressed, 1.5, 2.0 / 60);

  // Both are put back by hand, so that finding them on again can only be the seventh screw's
  // doing.
  m.LidIndicator->setActive(false);
  m.backColl->get<Collider>()->setEnabled(false);
  tap(m.Nuts[6]);
  seconds(1.6f);
  EXPECT_EQ(m.completedNut, 7);
  EXPECT_EQ(taskCompletes(), 2);
  EXPECT_TRUE(m.LidIndicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.backColl));
}

TEST_F(LaptopController, ScrewIndexOutsideTheScrewsDoesNothing) {
  frames(1);
  // Index 6 is the first one past the six screws. The range is checked before the swipe is played,
  // so a bad index makes no sound at all.
  for (int32_t index : {6, -1, 100}) w.sendMessage(managerObject, "NutMoved", index);
  seconds(2);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
  EXPECT_EQ(level().completedNut, 0);
}

// Every handler the scene's buttons call, while the drag lock is set: the laptop's buttons still
// swipe (all but the lid), and nothing else happens until the lock is cleared.
struct LockedCase {
  const char* method;
  // MyButton::kNoArgument sends the message without an argument.
  int32_t argument;
  std::vector<std::string> lockedSounds;
  // Tells whether the handler's effect can be seen. It must be false on a fresh bench and still
  // false after the locked call, or the case proves nothing. A plain function pointer, so the
  // lambdas given here cannot capture.
  bool (*acted)(LaptopBench&);
};

class HandlersUnderTheDragLock : public LaptopBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

// The same message is sent twice on one bench, first with the lock set and then without it, so the
// lock is the only difference between the two calls.
TEST_P(HandlersUnderTheDragLock, OnlySwipeUntilTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  auto send = [&] {
    if (c.argument == MyButton::kNoArgument)
      w.sendMessage(managerObject, c.method);
    else
      w.sendMessage(managerObject, c.method, c.argument);
  };
  Settinghandler::isDrag = true;
  send();
  // Long enough for an effect that starts late or moves slowly to show itself, if the lock had let
  // it through.
  seconds(2);
  EXPECT_EQ(sounds(), c.lockedSounds) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;

  Settinghandler::isDrag = false;
  // The log keeps the sounds of the locked call, so the second call's first sound is at this
  // index: 0 for MainLaptop, 1 for the others. The size is asserted before the index is used.
  const size_t before = sounds().size();
  send();
  seconds(2);
  ASSERT_GT(sounds().size(), before) << c.method;
  EXPECT_EQ(sounds()[before], "Nails Swipe") << c.method;
  EXPECT_TRUE(c.acted(*this)) << c.method;
}

const std::vector<std::string> kSwipe{"Nails Swipe"};

// MainLaptop expects no locked sound because it tests the lock before it swipes; the others swipe
// first. NutMoved has a test of its own, since it changes its screw even under the lock. The
// handler's name becomes the test's name, so it may appear only once here.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(
        LockedCase{"MainLaptop",
                   MyButton::kNoArgument,
                   {},
                   [](LaptopBench& b) { return b.level().KeyboardLaptop->activeSelf(); }},
        LockedCase{"BatteryLid", MyButton::kNoArgument, kSwipe,
                   [](LaptopBench& b) { return b.level().BatteryLId->activeSelf(); }},
        LockedCase{"SwitchToFront", MyButton::kNoArgument, kSwipe,
                   [](LaptopBench& b) { return !b.colliderOn(b.level().switchFront); }},
        LockedCase{"SwitchToTakePhoto", MyButton::kNoArgument, kSwipe,
                   [](LaptopBench& b) { return b.level().PhotoObj->activeSelf(); }},
        LockedCase{"CameraButton", MyButton::kNoArgument, kSwipe,
                   [](LaptopBench& b) { return b.w.store().has("Game Console "); }},
        LockedCase{"InjectionGreese", MyButton::kNoArgument, kSwipe,
                   [](LaptopBench& b) {
                     // Where Inject rests until greasing starts; any other position shows that it
                     // has moved.
                     return b.level().Inject->localPosition() != Vec3{8, -4, 0};
                   }},
        LockedCase{
            "Next", MyButton::kNoArgument, kSwipe,
            [](LaptopBench& b) { return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2; }}),
    [](const auto& info) { return std::string(info.param.method); });

// NutMoved switches the screw's collider off before it tests the lock, so a press under the lock
// uses the screw up: it never fades and is never counted.
TEST_F(LaptopController, AScrewPressedUnderTheLockSwipesLosesItsColliderAndStaysPut) {
  frames(1);
  LAPTOPManager& m = level();
  const ObjectRef screw = m.Nuts[2];
  const Vec3 at = screw->localPosition();
  Settinghandler::isDrag = true;
  w.sendMessage(managerObject, "NutMoved", 2);
  seconds(2);
  // Cleared before the last tap, so that only the collider can be what stops it.
  Settinghandler::isDrag = false;
  EXPECT_EQ(sounds(), kSwipe);
  EXPECT_FALSE(colliderOn(screw));
  EXPECT_EQ(screw->localPosition(), at);
  EXPECT_EQ(screw->get<Sprite>()->alpha(), 1.0f);
  EXPECT_EQ(m.completedNut, 0);
  tap(screw);  // it cannot be pressed any more
  EXPECT_EQ(sounds(), kSwipe);
}

TEST_F(LaptopController, CameraButtonStoresTheKeyAtThePressFiveSecondsBeforeThePhotoIsUp) {
  frames(1);
  LAPTOPManager& m = level();
  tap(m.cameraBtn);
  EXPECT_EQ(w.store().get("Game Console ", 0), 4);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_FALSE(m.cameraBtn->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Back Swipe"}));
  // The two waits stand on either side of the five seconds: the camera has not arrived after 4.8 s
  // and has after 5.1 s.
  seconds(4.8f);
  EXPECT_NE(m.camera->worldPosition(), (Vec3{0.3f, 0.3f, 0}));
  seconds(0.3f);
  EXPECT_EQ(m.camera->worldPosition(), (Vec3{0.3f, 0.3f, 0}));
  EXPECT_EQ(taskCompletes(), 0);  // the photo itself completes nothing
}

TEST_F(LaptopController, ThePhotoSwitchCompletesAStepAndShowsThePhotoView) {
  frames(1);
  LAPTOPManager& m = level();
  // The handler runs within sendMessage, so the sounds and views can be checked without stepping a
  // frame.
  w.sendMessage(managerObject, "SwitchToTakePhoto");
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete"}));
  EXPECT_FALSE(m.FrontCamera->activeSelf());
  EXPECT_TRUE(m.PhotoObj->activeSelf());
  EXPECT_FALSE(m.MainBg->activeSelf());
}

TEST_F(LaptopController, GreasingGrowsTheGreaseThenGunCoverAndScrewTrayMoveInTurn) {
  frames(1);
  LAPTOPManager& m = level();
  m.injectArrow->setActive(true);
  w.sendMessage(managerObject, "InjectionGreese");
  EXPECT_FALSE(m.injectArrow->activeSelf());
  // The checks fall 1.05, 3.05, 4.1, 5.1 and 6.1 s after the message, each just after a stage
  // ends. A swipe sounds as a move starts, so the third is heard by 5.1 s although the tray is
  // only checked in place at 6.1 s.
  seconds(1.05f);
  EXPECT_EQ(m.Inject->localPosition(), (Vec3{0.332f, 0.312f, 0}));
  EXPECT_LT(m.greeeseParticle->localScale().x, 1);
  seconds(2);
  EXPECT_EQ(m.greeeseParticle->localScale().x, 1);
  EXPECT_EQ(count("Back Swipe"), 1);  // the gun leaves
  seconds(1.05f);
  EXPECT_EQ(m.greaseGun->worldPosition(), (Vec3{13.65f, 2.59f, 0}));
  EXPECT_EQ(count("Back Swipe"), 2);  // the cover comes back
  seconds(1);
  EXPECT_EQ(m.backColl->worldPosition(), (Vec3{-0.23f, -1.15f, 0}));
  EXPECT_EQ(count("Back Swipe"), 3);  // and the screw tray
  seconds(1);
  EXPECT_EQ(m.nailTray->worldPosition(), (Vec3{6.79f, -0.64f, 0}));
  // No "Task Complete" among them: greasing by itself completes no step.
  EXPECT_EQ(sounds(),
            (std::vector<std::string>{"Nails Swipe", "Back Swipe", "Back Swipe", "Back Swipe"}));
}

TEST_F(LaptopController, NextGoesToTheSelectionThroughTheLoadingScene) {
  frames(1);
  // The button is shown by hand, because the endings that would show it are not played here.
  level().nextBtn->setActive(true);
  tap(level().nextBtn);
  // Scene numbers are places in the bench's scene list, counted from 0: 1 is "loading", the scene
  // now active, and 2 is "selection", the one it is to open next.
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(sounds(), kSwipe);
}

struct FrontSwitch : LaptopBench {
  void SetUp() override {
    LaptopBench::SetUp();
    // Wires built the way the scene loader builds the wire template.
    w.setPrefabBuilder([](World& world, const Prefab&, ObjectRef parent) {
      ObjectRef wire;
      {
        // The scope closes before activateNew, so the wire already has its two thread points when
        // it is activated.
        World::BuildScope scope(world);
        wire = world.create("Wire", parent);
        wire->add<LineRenderer>();
        auto& thread = wire->add<ThreadRenderer>();
        thread.arrayOfThreadPoints = {world.create("Start", wire), world.create("End", wire)};
      }
      world.activateNew(wire);
      return wire;
    });
  }
  // Attachers join Arrayofthreads in the order they are added, which is the index attacher()
  // takes. The prefab builder must be set by then, because activating the holder draws its wire at
  // once.
  void addAttacher(const char* name) {
    ObjectRef holder;
    {
      World::BuildScope scope(w);
      holder = thing(name);
      auto& a = holder->add<AttacherObjects>();
      a.startingStaticPoint = holder;
      a.endingMovingPoint = level().redEnd;
      a.ThreadPrefab.name = "Wire";
    }
    w.activateNew(holder);  // enabled: it makes its wire
    level().Arrayofthreads.push_back(holder);
  }
  AttacherObjects& attacher(size_t i) { return *level().Arrayofthreads[i]->get<AttacherObjects>(); }
  // Call this soon after the switch is pressed, as it steps two seconds itself: in the first
  // CameraInside moves away, in the second FrontCamera comes in, and only then does camIndicator
  // light.
  void expectTheFrontComes() {
    LAPTOPManager& m = level();
    EXPECT_FALSE(colliderOn(m.switchFront));
    EXPECT_FALSE(m.indicator->activeSelf());
    seconds(1);
    EXPECT_EQ(m.CameraInside->localPosition(), (Vec3{0, -11, 0}));
    EXPECT_FALSE(m.camIndicator->activeSelf());
    seconds(1);
    EXPECT_EQ(m.FrontCamera->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(m.camIndicator->activeSelf());
  }
};

TEST_F(FrontSwitch, RemovesTheWiresTheAttachersDrewThenBringsTheFront) {
  addAttacher("Red Wire Holder");
  addAttacher("Blue Wire Holder");
  frames(1);
  // A second wire from the red attacher, as after switching it off and on again.
  attacher(0).setEnabled(false);
  attacher(0).setEnabled(true);
  ASSERT_EQ(attacher(0).threadArray.size(), 2u);
  // The references are copied before the press because the switch empties both arrays.
  const std::vector<ObjectRef> wires{attacher(0).threadArray[0], attacher(0).threadArray[1],
                                     attacher(1).threadArray.at(0)};
  tap(level().switchFront);
  // One line for each holder in list order, not for each wire: the red one has two wires and is
  // logged once.
  EXPECT_EQ(w.log().lines(LogKind::Game),
            (std::vector<std::string>{"Red Wire Holder", "Blue Wire Holder"}));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(attacher(i).enabled());
    EXPECT_TRUE(attacher(i).threadArray.empty());
  }
  frames(1);
  // A reference tests false once its object is destroyed, so this shows the wires are gone and not
  // merely dropped from the arrays.
  for (const ObjectRef& wire : wires) EXPECT_FALSE(wire);
  EXPECT_EQ(sounds(), kSwipe);
  expectTheFrontComes();
}

// With Arrayofthreads empty nothing is logged, yet the front must arrive on the same timing as
// with wires.
TEST_F(FrontSwitch, WithoutWiresStillHidesTheRingAndBringsTheFront) {
  frames(1);
  tap(level().switchFront);
  EXPECT_TRUE(w.log().lines(LogKind::Game).empty());
  expectTheFrontComes();
}

}  // namespace
}  // namespace fb::test
