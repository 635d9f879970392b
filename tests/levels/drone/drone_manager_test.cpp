// The drone controller's steps: the nuts, the outside buttons and the view switches, the
// take-off and the new nuts that both end the level, greasing, the propellers and the drag lock.
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/drone/drone_fixture.h"

namespace fb::test {
using namespace fb::drone;
namespace {

using DroneController = DroneBench;

// Relies on the propeller group being the flying view's first child; at() throws for a propeller
// that does not exist.
float turnOf(const DroneManager& m, size_t propeller) {
  return m.backObj->children().front()->children().at(propeller)->localRotation();
}

TEST_F(DroneController, PropellersTurnEveryFrameOnlyWhileTheFlyingViewIsShown) {
  frames(3);
  DroneManager& m = level();
  EXPECT_EQ(w.camera().aspect, 1.7708334f);
  EXPECT_EQ(turnOf(m, 0), 0.0f);
  m.backObj->setActive(true);
  frames(4);
  // The turn is speed times frames shown: 4 * 7.5 = 30. The three frames before the view opened
  // add nothing.
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(turnOf(m, i), 4 * 7.5f);
  EXPECT_EQ(m.backObj->children()[1]->localRotation(), 0.0f);  // only the propellers turn
  // Per frame, not per second, and on while the panel has stopped game time.
  w.setTimeScale(0);
  frames(2);
  EXPECT_FLOAT_EQ(turnOf(m, 0), 6 * 7.5f);
  // Game time runs again before the view is hidden, so the turn staying at 6 * 7.5 = 45 can only
  // come from the hidden view.
  w.setTimeScale(1);
  m.backObj->setActive(false);
  frames(5);
  EXPECT_FLOAT_EQ(turnOf(m, 0), 6 * 7.5f);
}

TEST_F(DroneController, ANutKeepsItsColliderSoFourPressesOfOneNutFreeTheCover) {
  frames(1);
  DroneManager& m = level();
  const ObjectRef nut = m.Nuts[0];
  for (int press = 1; press <= 4; ++press) {
    // Read afresh before each press, since every press starts from where the last one ended. With
    // the plate at 2, a nut at local y L has world y L + 2 and ends at local L + 1.2, so it rises
    // although 0.8 is subtracted.
    const float worldY = nut->worldPosition().y;
    tap(nut);
    // The counter counts presses, not different nuts, so one nut that stays pressable can reach
    // four alone.
    EXPECT_TRUE(colliderOn(nut));
    // Lets the slide finish, so that both the check below and the next world y see a nut at rest.
    seconds(0.5f);
    // The target comes from the world y (the plate is lifted by 2) and is applied to the local y.
    EXPECT_FLOAT_EQ(nut->localPosition().y, worldY - 0.8f) << "press " << press;
    EXPECT_EQ(m.completedNut, press);
    EXPECT_EQ(colliderOn(m.cameraBack), press == 4);
    EXPECT_EQ(m.indicator->activeSelf(), press == 4);
  }
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Nails Swipe", "Nails Swipe",
                                                "Nails Swipe", "Task Complete"}));
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

TEST_F(DroneController, HandlersGivenAnIndexOutsideTheirListDoNothing) {
  frames(1);
  // Index 3 is now valid for the outside list but not for the inside one, so the handler has to
  // check both.
  level().InsideButtons.pop_back();  // the fourth outside button has no inside twin
  // One past the end of the four-entry lists, below the start, and far beyond.
  for (int32_t index : {4, -1, 100}) {
    w.sendMessage(managerObject, "NutMoved", index);
    w.sendMessage(managerObject, "NewNutMoved", index);
    w.sendMessage(managerObject, "OutSidePressedButtons", index);
  }
  w.sendMessage(managerObject, "OutSidePressedButtons", 3);
  seconds(1);
  // Not even the swipe is heard, so the index is refused before the sound, unlike a press under
  // the drag lock.
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
  EXPECT_EQ(level().completedNut + level().newcompletedNut + level().countBtns, 0);
}

TEST_F(DroneController, TheFourthOutsideButtonOpensTheFlyingViewSwitch) {
  frames(1);
  DroneManager& m = level();
  tap(m.switchtoBtnsCOll);
  EXPECT_FALSE(m.MainObj->activeSelf());
  EXPECT_TRUE(m.ButtonsObj->activeSelf());
  // The switch closes behind itself, so it cannot be tapped a second time.
  EXPECT_FALSE(colliderOn(m.switchtoBtnsCOll));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete"}));
  for (size_t i = 0; i < 4; ++i) {
    tap(m.OutsideButtons[i]);
    EXPECT_FALSE(m.OutsideButtons[i]->get<ClipAnimation>()->isPlaying());
    EXPECT_FALSE(colliderOn(m.OutsideButtons[i]));
    EXPECT_TRUE(m.InsideButtons[i]->activeSelf());
    EXPECT_EQ(colliderOn(m.switchtoBackCOll), i == 3);
  }
  EXPECT_EQ(m.countBtns, 4);
  EXPECT_TRUE(m.indicator->activeSelf());
  // One completion came from switching to the buttons view, the other from the fourth button.
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
}

TEST_F(DroneController, TheDroneTakesOffASecondAfterTheFlyingViewAndTheNextButtonFollows) {
  frames(1);
  DroneManager& m = level();
  // Sets by hand the state the earlier steps would leave: buttons view shown, ring hint on, switch
  // open.
  m.ButtonsObj->setActive(true);
  m.indicator->setActive(true);
  m.switchtoBackCOll->get<Collider>()->setEnabled(true);
  // Starting at -2 shows that the end height is absolute: a climb by 2.23 would stop at 0.23.
  m.backObj->setLocalPosition({0, -2, 0});
  pointer(m.switchtoBackCOll->worldPosition().xy(), true);
  // Taken between press and release, so the delays below count from the press.
  const double opened = w.gameTime();
  pointer(m.switchtoBackCOll->worldPosition().xy(), false);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete"}));
  EXPECT_FALSE(m.ButtonsObj->activeSelf());
  EXPECT_TRUE(m.backObj->activeSelf());
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_TRUE(colliderOn(m.switchtoBackCOll));  // left on: a second press would fly again

  seconds(3);
  // DroneFly is a handler too: it starts with its own "Nails Swipe".
  const auto& entries = w.log().entries();
  std::vector<double> swipes;
  for (const LogEntry& e : entries)
    if (e.kind == LogKind::Sound && e.text == "Nails Swipe") swipes.push_back(e.time - opened);
  ASSERT_EQ(swipes.size(), 2u);
  // The delay may end up to one frame late at 60 frames a second; the tiny extra absorbs rounding.
  EXPECT_NEAR(swipes[1], 1.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(m.backObj->localPosition(), (Vec3{0, 2.23f, 0}));
  EXPECT_TRUE(m.nextBtn->activeSelf());
  // Stays -1 if no later completion is logged, which makes the check below fail. Otherwise the
  // loop keeps the last one.
  double shown = -1;
  for (const LogEntry& e : entries)
    if (e.kind == LogKind::Sound && e.text == "Task Complete" && e.time > opened) shown = e.time;
  // The 2.5 seconds are one of waiting, one of flight and a half before the button. Two frames of
  // slack cover the chained waits.
  EXPECT_NEAR(shown - opened, 2.5, 2.0 / 60 + 1e-6);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
  EXPECT_TRUE(w.log().lines(LogKind::Store).empty());  // the last gadget unlocks nothing
}

TEST_F(DroneController, FourNewNutsEndTheLevelTooAndBothEndingsShowTheButtonTwice) {
  frames(1);
  DroneManager& m = level();
  const ObjectRef first = m.NewNuts[0];
  const float worldY = first->worldPosition().y;
  for (const ObjectRef& nut : m.NewNuts) tap(nut);
  seconds(0.5f);
  // New nuts go the other way from old ones, but again from world y to local y: a nut at local L
  // ends at L + 2.8.
  EXPECT_FLOAT_EQ(first->localPosition().y, worldY + 0.8f);
  EXPECT_EQ(m.newcompletedNut, 4);
  // The fourth nut does not show the button at once: it is still hidden after half a second and
  // there within a full one.
  EXPECT_FALSE(m.nextBtn->activeSelf());
  seconds(0.5f);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_EQ(count("Task Complete"), 1);

  m.backObj->setActive(true);
  // Sent directly, so the one-second wait after SwitchToBack does not apply; 1.6 seconds cover the
  // flight and the half second after it.
  w.sendMessage(managerObject, "DroneFly");
  seconds(1.6f);
  // The endings do not know of each other: the second plays the completion again although the
  // button is already shown.
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
  EXPECT_TRUE(w.log().lines(LogKind::Store).empty());
}

TEST_F(DroneController, GreasingSendsTheGunOffAfterThreeSecondsAndBringsTheLensToItsSpot) {
  frames(1);
  DroneManager& m = level();
  const ObjectRef lens = m.newLens;
  // Closed beforehand, so the last check can tell that greasing opens the mount and not the lens
  // itself.
  lens->get<Collider>()->setEnabled(false);
  pointer(m.inject->worldPosition().xy(), true);
  const double pressed = w.gameTime();
  pointer(m.inject->worldPosition().xy(), false);
  EXPECT_FALSE(m.injectArrow->activeSelf());
  seconds(1);
  // A position local to the grease gun, the injector's parent, so it holds wherever the gun goes.
  EXPECT_EQ(m.inject->localPosition(), (Vec3{0.332f, 0.312f, 0}));
  EXPECT_LT(m.greeeseParticle->localScale().x, 1.0f);
  // Brings the wait to 3.1 seconds, just past the moment when the gun leaves.
  seconds(2.1f);
  EXPECT_EQ(m.greeeseParticle->localScale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - pressed, 3.0, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe") - pressed, 3.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
  seconds(1);
  EXPECT_EQ(m.GreeseGun->worldPosition(), (Vec3{19.3f, -2.7f, 0}));
  // About four seconds in, the gun is away but the lens has not arrived, so its mount must still
  // be closed.
  EXPECT_FALSE(colliderOn(m.newLensCOll));
  seconds(1);
  EXPECT_EQ(lens->worldPosition(), (Vec3{6.97f, 2.12f, 0}));
  EXPECT_TRUE(colliderOn(m.newLensCOll));
  EXPECT_FALSE(colliderOn(lens));  // only its place opens
}

TEST_F(DroneController, GreasingLeavesALensThatIsAlreadyOnItsMountWhereItIs) {
  frames(1);
  DroneManager& m = level();
  // Without its drag component the lens counts as placed, and greasing must neither move it nor
  // open the mount.
  w.destroyComponent(*m.newLens->get<DraggableItem>());  // taken in by its place
  m.newLens->setWorldPosition({0, -1, 0});
  tap(m.inject);
  // Longer than the five seconds or so the lens needs in the test above, so a late move would
  // show.
  seconds(6);
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{0, -1, 0}));
  EXPECT_FALSE(colliderOn(m.newLensCOll));
  EXPECT_EQ(count("Task Complete"), 1);
}

// Every handler the scene's buttons call: "Nails Swipe" (and for SwitchToBack its completion
// too) while the drag lock is set, nothing more until the lock is cleared.
struct LockedCase {
  const char* method;
  // kNoArgument makes the test send the message without an argument.
  int32_t argument;
  std::vector<std::string> lockedSounds;
  // Tells whether the handler's effect has happened. It must be false after the locked call and
  // true after the free one. A plain function pointer is enough because the lambdas capture
  // nothing.
  bool (*acted)(DroneBench&);
};

class HandlersUnderTheDragLock : public DroneBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

TEST_P(HandlersUnderTheDragLock, OnlySoundUntilTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  auto send = [&] {
    if (c.argument == MyButton::kNoArgument)
      w.sendMessage(managerObject, c.method);
    else
      w.sendMessage(managerObject, c.method, c.argument);
  };
  // Set directly instead of through the settings panel, so game time keeps running and only the
  // lock can hold a handler back.
  Settinghandler::isDrag = true;
  send();
  // Long enough for the slowest effect, the one-second flight, so a handler that ignored the lock
  // would be caught.
  seconds(1.5f);
  EXPECT_EQ(sounds(), c.lockedSounds) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;

  Settinghandler::isDrag = false;
  send();
  seconds(1.5f);
  EXPECT_TRUE(c.acted(*this)) << c.method;
}

// The method name becomes the test's name, so each method can appear only once and must be
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(
        LockedCase{"NutMoved",
                   0,
                   {"Nails Swipe"},
                   [](DroneBench& b) { return b.level().completedNut == 1; }},
        LockedCase{"NewNutMoved",
                   1,
                   {"Nails Swipe"},
                   [](DroneBench& b) { return b.level().newcompletedNut == 1; }},
        LockedCase{"OutSidePressedButtons",
                   2,
                   {"Nails Swipe"},
                   [](DroneBench& b) { return b.level().InsideButtons[2]->activeSelf(); }},
        LockedCase{"SwitchToButtons",
                   MyButton::kNoArgument,
                   {"Nails Swipe"},
                   [](DroneBench& b) { return b.level().ButtonsObj->activeSelf(); }},
        LockedCase{"SwitchToBack",
                   MyButton::kNoArgument,
                   {"Nails Swipe", "Task Complete"},
                   [](DroneBench& b) { return b.level().backObj->activeSelf(); }},
        LockedCase{"DroneFly",
                   MyButton::kNoArgument,
                   {"Nails Swipe"},
                   [](DroneBench& b) {
                     // The flying view stays hidden in this case; its position is still moved to
                     // the end.
                     return b.level().backObj->localPosition() == Vec3{0, 2.23f, 0};
                   }},
        LockedCase{"InjectionGreese",
                   MyButton::kNoArgument,
                   {"Nails Swipe"},
                   [](DroneBench& b) { return !b.level().injectArrow->activeSelf(); }},
        LockedCase{
            "Next",
            MyButton::kNoArgument,
            {"Nails Swipe"},
            [](DroneBench& b) { return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2; }}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(DroneController, ATakeOffDueWhileTheLockIsSetWaitsForItToClear) {
  frames(1);
  DroneManager& m = level();
  m.ButtonsObj->setActive(true);
  w.sendMessage(managerObject, "SwitchToBack");
  Settinghandler::isDrag = true;  // set, with game time running on
  seconds(3);
  EXPECT_EQ(m.backObj->localPosition(), (Vec3{0, 0, 0}));
  // Only SwitchToBack's swipe: the waiting take-off has not entered DroneFly, which would sound
  // even under the lock.
  EXPECT_EQ(count("Nails Swipe"), 1);
  Settinghandler::isDrag = false;
  // The one-second delay has already run out, so the flight starts as soon as the lock clears and
  // needs just its own second.
  seconds(1.1f);
  EXPECT_EQ(m.backObj->localPosition(), (Vec3{0, 2.23f, 0}));
  EXPECT_EQ(count("Nails Swipe"), 2);
}

}  // namespace
}  // namespace fb::test
