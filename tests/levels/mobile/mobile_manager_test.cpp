// The mobile controller's steps: the old and new protector's presses, the display and photo
// switches, the camera button, the unlock and the way back to the selection.
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/mobile/mobile_fixture.h"

namespace fb::test {
using namespace fb::mobile;
namespace {

using MobileController = MobileBench;

// Peels the old film the way a player does. Each press must hide its own stage, and the first two
// must show the next stage. The third press also starts the new film's slide, so it is split into
// press and release to check what changes while the finger is still down.
TEST_F(MobileController, TheOldFilmPeelsInThreePressesAndTheNewOneSlidesIn) {
  frames(1);
  MOBILEManager& m = level();
  tap(m.Protectors[0]);
  EXPECT_FALSE(m.Protectors[0]->activeSelf());
  EXPECT_TRUE(m.Protectors[1]->activeSelf());
  EXPECT_TRUE(colliderOn(m.Protectors[1]));
  tap(m.Protectors[1]);
  EXPECT_FALSE(m.Protectors[1]->activeSelf());
  EXPECT_TRUE(m.Protectors[2]->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Nails Swipe"}));

  // Press and release are sent separately, so the game time read next belongs to the press itself
  // and the sound times below can be measured from it.
  pointer(m.Protectors[2]->worldPosition().xy(), true);
  const double pressed = w.gameTime();
  EXPECT_FALSE(m.Protectors[2]->activeSelf());
  EXPECT_FALSE(colliderOn(m.Protectors[2]));
  EXPECT_FALSE(m.smallLeftArrow->activeSelf());
  // The new film's place opens at once, before the film has moved.
  EXPECT_TRUE(colliderOn(m.newProtectorCollidee));
  pointer(m.Protectors[2]->worldPosition().xy(), false);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Nails Swipe", "Nails Swipe",
                                                "Back Swipe", "Task Complete"}));
  // Both sounds as the slide starts, with the completion effect.
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - pressed, 0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
  // One second is enough for the slide to end, so the position is compared exactly with the film's
  // resting place.
  seconds(1);
  EXPECT_EQ(m.newProtector->worldPosition(), (Vec3{6.19f, -0.68f, 0}));
}

// Covers only the pressing down of the new film. Each press hides the current picture, shows the
// next NewProtectors entry and passes the touch area along the old Protectors list, from 0 to 1
// and then to 2. The second press also finishes the film and opens the display switch.
TEST_F(MobileController, TheNewFilmSettlesInTwoPressesAndOpensTheDisplaySwitch) {
  frames(1);
  MOBILEManager& m = level();
  // The peel and the drag are skipped here, so the area they would lead up to is switched on and
  // placed by hand.
  m.newFirsstColl->get<Collider>()->setEnabled(true);
  m.newFirsstColl->setWorldPosition({0, 2, 0});
  tap(m.newFirsstColl);
  EXPECT_FALSE(m.newProtector->activeSelf());
  EXPECT_FALSE(colliderOn(m.newFirsstColl));
  EXPECT_FALSE(colliderOn(m.Protectors[0]));
  EXPECT_TRUE(colliderOn(m.Protectors[1]));
  EXPECT_TRUE(m.NewProtectors[1]->activeSelf());
  EXPECT_EQ(count("Task Complete"), 0);

  // Shown by hand first, so that finding it hidden after the press proves the press hid it.
  m.smallArrowRight->setActive(true);
  tap(m.NewProtectors[1]);
  EXPECT_FALSE(colliderOn(m.Protectors[1]));
  EXPECT_FALSE(m.NewProtectors[1]->activeSelf());
  EXPECT_TRUE(colliderOn(m.Protectors[2]));
  EXPECT_TRUE(m.NewProtectors[2]->activeSelf());
  EXPECT_FALSE(m.smallArrowRight->activeSelf());
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.SwitchColl));
  // The list covers the whole test: one swipe from the first press, then a swipe and the
  // completion from the second.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Nails Swipe", "Task Complete"}));
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

TEST_F(MobileController, TheSwitchesChangeTheViewAndOnlyThePhotoSwitchIsSilent) {
  frames(1);
  MOBILEManager& m = level();
  m.SwitchColl->get<Collider>()->setEnabled(true);
  tap(m.SwitchColl);
  EXPECT_FALSE(m.MainBelts->activeSelf());
  EXPECT_TRUE(m.DisplayRemove->activeSelf());
  EXPECT_FALSE(colliderOn(m.SwitchColl));
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});

  m.backSide->setWorldPosition({-0.8f, -0.2f, 0});
  m.SwitchPhoto->get<Collider>()->setEnabled(true);
  tap(m.SwitchPhoto);
  EXPECT_FALSE(m.DisplayRemove->activeSelf());
  EXPECT_FALSE(colliderOn(m.SwitchPhoto));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_TRUE(m.TakePhoto->activeSelf());
  // Still the single swipe from the display switch, so the photo switch has added no sound.
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

// Every handler the scene's buttons call: silent while the drag lock is set, working after.
struct LockedCase {
  // Sent as a message and also used as the test's name, so it must be unique among the cases and
  // hold only characters that GoogleTest accepts in names.
  const char* method;
  // Looks for one effect of the handler. It must be false on a fresh level and true once the
  // handler has run, or the case proves nothing.
  bool (*acted)(MobileBench&);
  // True when the handler's first sound is "Nails Swipe", false when it plays nothing.
  bool sound;
};

class HandlersUnderTheDragLock : public MobileBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

// Sends the same message twice, first with the lock set and then with it cleared, so the lock is
// the only thing that can explain the different result.
TEST_P(HandlersUnderTheDragLock, DoNothingUntilTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  // The flag is static and outlives this level. Only non-fatal checks stand between here and the
  // line that clears it, so a failed check cannot leave it set.
  Settinghandler::isDrag = true;
  w.sendMessage(managerObject, c.method);
  // A full second passes, so an effect that starts late would be caught as well.
  seconds(1);
  EXPECT_TRUE(sounds().empty()) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;

  Settinghandler::isDrag = false;
  w.sendMessage(managerObject, c.method);
  frames(1);
  if (c.sound) {
    // Fatal, because front() on an empty list is undefined behaviour.
    ASSERT_FALSE(sounds().empty()) << c.method;
    // Only the first sound is compared, since some handlers play more: HAlfProtector goes on with
    // "Back Swipe" and "Task Complete".
    EXPECT_EQ(sounds().front(), "Nails Swipe") << c.method;
  } else {
    EXPECT_TRUE(sounds().empty()) << c.method;
  }
  EXPECT_TRUE(c.acted(*this)) << c.method;
}

// GoogleTest builds a new fixture for each case, so every handler is called without the steps that
// normally come before it. A new handler that obeys the lock needs its own entry here.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(
        LockedCase{"FullProtector",
                   [](MobileBench& b) { return !b.level().Protectors[0]->activeSelf(); }, true},
        LockedCase{"FirstQuarterProtector",
                   [](MobileBench& b) { return b.level().Protectors[2]->activeSelf(); }, true},
        LockedCase{"HAlfProtector",
                   [](MobileBench& b) { return b.colliderOn(b.level().newProtectorCollidee); },
                   true},
        LockedCase{"NewFirstProtector",
                   [](MobileBench& b) { return !b.level().newProtector->activeSelf(); }, true},
        LockedCase{"New2", [](MobileBench& b) { return b.colliderOn(b.level().SwitchColl); }, true},
        LockedCase{"SwitchToDisplay",
                   [](MobileBench& b) { return b.level().DisplayRemove->activeSelf(); }, true},
        LockedCase{"SwitchToPhoto",
                   [](MobileBench& b) { return b.level().TakePhoto->activeSelf(); }, false},
        LockedCase{"CameraButton",
                   [](MobileBench& b) { return !b.level().cameraBtn->activeSelf(); }, true},
        LockedCase{
            "Next",
            [](MobileBench& b) { return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2; },
            true}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(MobileController, CameraButtonHidesItselfAndTheKeyWaitsForTheRiseAndHalfASecond) {
  frames(1);
  MOBILEManager& m = level();
  m.TakePhoto->setActive(true);
  // Read before the press, because the button is hidden by it and the later taps must still hit
  // the same spot.
  const Vec2 at = m.cameraBtn->worldPosition().xy();
  pointer(at, true);
  const double pressed = w.gameTime();
  EXPECT_FALSE(m.cameraBtn->activeSelf());
  pointer(at, false);
  tap(at);  // gone: a second rise cannot start
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});

  // By now the rise is over but the half second after it is not: 5.4 s is short of 5.5 s, so the
  // phone is in place while the key, the button and the sound are still due.
  seconds(5.4f);
  EXPECT_EQ(m.mobile->localPosition(), (Vec3{0, -1.63f, 0}));
  EXPECT_FALSE(w.store().has("Laptop"));
  EXPECT_FALSE(m.nextBtn->activeSelf());
  EXPECT_EQ(count("Task Complete"), 0);

  seconds(0.2f);
  EXPECT_EQ(w.store().get("Laptop", 0), 3);
  // One frame of tolerance plus a little for rounding: at 60 frames a second, about 5.483 to 5.517
  // s passes.
  EXPECT_NEAR(timeOf(LogKind::Store, "Laptop=3") - pressed, 5.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - pressed, 5.5, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

TEST_F(MobileController, NextGoesToTheSelectionThroughTheLoadingScene) {
  frames(1);
  level().nextBtn->setActive(true);
  tap(level().nextBtn);
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  // Scene 1 is the loading scene that is active now, while sceneInd holds 2, the scene it is to
  // open next.
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

TEST_F(MobileController, AProtectorListShorterThanThePeelsIsSkippedWithAWarning) {
  frames(1);
  // Leaves only index 0, while the two handlers called next work with Protectors[1] and
  // Protectors[2]. Reaching the last check shows that neither of them crashed.
  level().Protectors.resize(1);
  w.sendMessage(managerObject, "FirstQuarterProtector");
  w.sendMessage(managerObject, "New2");
  frames(1);
  EXPECT_FALSE(w.log().lines(LogKind::Warning).empty());
}

}  // namespace
}  // namespace fb::test
