// The headphone controller's steps: the drag lock, the cup's screws and control buttons, the
// views, the grease injection and its timing, the end through the new screws, the way back.
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/headphone/headphone_fixture.h"

namespace fb::test {
using namespace fb::headphone;
namespace {

using HeadphoneController = HeadphoneBench;

// One 60 Hz frame, the tolerance for event times that can only fall on a frame; the extra
// microsecond keeps a difference of exactly one frame from failing on rounding.
constexpr double kFrameTime = 1.0 / 60 + 1e-6;

// Every handler the scene's buttons call: under the drag lock it plays its sound and changes
// nothing more than the step says it changes first; once the lock is cleared it works.
struct LockedCase {
  // Also becomes the test's name suffix through the generator at the end of the suite, so it has
  // to be unique in the table and a plain identifier.
  const char* method;
  int32_t argument;
  bool (*changedFirst)(HeadphoneBench&);  // what happens before the lock test, if anything
  // Has to be false after the locked send and true after the unlocked one, so it must test
  // something the fixture does not already set up.
  bool (*acted)(HeadphoneBench&);
};

class HandlersUnderTheDragLock : public HeadphoneBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

TEST_P(HandlersUnderTheDragLock, PlayTheirSoundAndDoNothingMoreUntilTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  auto send = [&] {
    if (c.argument == MyButton::kNoArgument)
      w.sendMessage(managerObject, c.method);
    else
      w.sendMessage(managerObject, c.method, c.argument);
  };
  // The lock is a static flag, not part of the bench, so the test sets it and clears it itself.
  Settinghandler::isDrag = true;
  send();
  // Six seconds outlast the longest sequence, the injection with its 3 + 1 + 1 s, so an effect
  // that was merely delayed would show up here too.
  seconds(6);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"}) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;
  if (c.changedFirst) {
    EXPECT_TRUE(c.changedFirst(*this)) << c.method;
  }

  Settinghandler::isDrag = false;
  // Only the two screw handlers take the other branch. Their first send switched off the collider
  // of screw 0, so screw 1 is sent and the count still ends at 1. InjectionGreese changes
  // something first as well, but has no index to move on to, so the same message is repeated.
  if (c.changedFirst == nullptr || c.argument == MyButton::kNoArgument) {
    send();
  } else {
    // The screw tapped under the lock is lost; the next one still works.
    w.sendMessage(managerObject, c.method, c.argument + 1);
  }
  seconds(6);
  EXPECT_TRUE(c.acted(*this)) << c.method;
}

// Scene 1 being active shows that the loading scene is up; sceneInd holds the scene it is to go on
// to, here 2.
bool leftForTheSelection(HeadphoneBench& b) {
  return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2;
}

// The third entry is null where nothing may change under the lock. A screw loses its collider
// before the lock is tested, and the injection hides its arrow.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(
        LockedCase{"OutSidePressedButtons", 0, nullptr,
                   [](HeadphoneBench& b) { return b.level().InsideButtons[0]->activeSelf(); }},
        LockedCase{"SwitchToButtons", MyButton::kNoArgument, nullptr,
                   [](HeadphoneBench& b) { return b.level().ButtonsObj->activeSelf(); }},
        LockedCase{"SwitchToBack", MyButton::kNoArgument, nullptr,
                   [](HeadphoneBench& b) { return b.level().backObj->activeSelf(); }},
        LockedCase{"NutMoved", 0,
                   [](HeadphoneBench& b) { return !b.colliderOn(b.level().Nuts[0]); },
                   [](HeadphoneBench& b) { return b.level().completedNut == 1; }},
        LockedCase{"NewNutMoved", 0,
                   [](HeadphoneBench& b) { return !b.colliderOn(b.level().NewNuts[0]); },
                   [](HeadphoneBench& b) { return b.level().newcompletedNut == 1; }},
        LockedCase{
            "InjectionGreese", MyButton::kNoArgument,
            [](HeadphoneBench& b) { return !b.level().injectArrow->activeSelf(); },
            [](HeadphoneBench& b) { return b.level().greeeseParticle->localScale().x == 1.0f; }},
        LockedCase{"Next", MyButton::kNoArgument, nullptr, leftForTheSelection}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(HeadphoneController, ScrewsDropOutByTheirWorldYAndTheFourthFreesTheDial) {
  frames(1);
  HeadPhoneManager& m = level();
  const ObjectRef first = m.Nuts[0];
  tap(first);
  EXPECT_FALSE(colliderOn(first));
  seconds(0.5f);
  // World y 3 less 0.8, applied to the local y on a cup lifted by 1: the screw ends at 3.2.
  EXPECT_FLOAT_EQ(first->localPosition().y, 2.2f);
  EXPECT_FLOAT_EQ(first->worldPosition().y, 3.2f);
  EXPECT_EQ(m.completedNut, 1);
  for (size_t i = 1; i < 4; ++i) tap(m.Nuts[i]);
  // Straight after the last tap the dial is still closed: a screw counts when its move has ended,
  // not when it is pressed.
  EXPECT_FALSE(colliderOn(m.cameraBack));
  seconds(0.6f);
  EXPECT_EQ(m.completedNut, 4);
  EXPECT_TRUE(colliderOn(m.cameraBack));
  EXPECT_TRUE(m.indicator->activeSelf());
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

TEST_F(HeadphoneController, TheDialTurnsToTheButtonsAndTheFourthButtonOpensTheWayToTheBack) {
  frames(1);
  HeadPhoneManager& m = level();
  // The next two lines set by hand what the fourth screw leaves behind, an open dial and a visible
  // hint, so this test needs no screws.
  m.cameraBack->get<Collider>()->setEnabled(true);
  m.indicator->setActive(true);
  tap(m.cameraBack);
  EXPECT_FALSE(m.MainObj->activeSelf());
  EXPECT_TRUE(m.ButtonsObj->activeSelf());
  // In the fixture this is the same object as cameraBack, so the dial has closed itself against a
  // second turn.
  EXPECT_FALSE(colliderOn(m.switchtoBtnsCOll));
  EXPECT_FALSE(m.indicator->activeSelf());

  for (size_t i = 0; i < 3; ++i) {
    tap(m.OutsideButtons[i]);
    // The fixture starts this clip on every worn button, so a stopped clip is the work of the
    // press.
    EXPECT_FALSE(m.OutsideButtons[i]->get<ClipAnimation>()->isPlaying());
    EXPECT_FALSE(colliderOn(m.OutsideButtons[i]));
    EXPECT_TRUE(m.InsideButtons[i]->activeSelf());
  }
  // Three presses are not enough: the switch and its hint wait for the count to reach 4.
  EXPECT_FALSE(colliderOn(m.switchtoBackCOll));
  EXPECT_FALSE(m.indicator->activeSelf());
  tap(m.OutsideButtons[3]);
  EXPECT_EQ(m.countBtns, 4);
  EXPECT_TRUE(colliderOn(m.switchtoBackCOll));
  EXPECT_TRUE(m.indicator->activeSelf());

  tap(m.switchtoBackCOll);
  EXPECT_FALSE(m.ButtonsObj->activeSelf());
  EXPECT_TRUE(m.backObj->activeSelf());
  EXPECT_FALSE(colliderOn(m.switchtoBackCOll));
  EXPECT_FALSE(m.indicator->activeSelf());
  // Six presses give six swipes, and a completion sound follows the dial, the fourth button and
  // the flip: nine sounds in all.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete", "Nails Swipe",
                                                "Nails Swipe", "Nails Swipe", "Nails Swipe",
                                                "Task Complete", "Nails Swipe", "Task Complete"}));
}

TEST_F(HeadphoneController, ButtonIndicesOutsideTheListsChangeNothing) {
  frames(1);
  // With four entries in each list the valid indices are 0 to 3, so 4 is the first one past the
  // end.
  for (int32_t index : {4, -1, 100}) {
    w.sendMessage(managerObject, "OutSidePressedButtons", index);
    w.sendMessage(managerObject, "NutMoved", index);
    w.sendMessage(managerObject, "NewNutMoved", index);
  }
  seconds(1);
  EXPECT_EQ(level().countBtns, 0);
  EXPECT_EQ(level().completedNut, 0);
  EXPECT_EQ(level().newcompletedNut, 0);
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
}

TEST_F(HeadphoneController, TheFourthNewScrewShowsNextAndStoresTheKeyHalfASecondLaterSilently) {
  frames(1);
  HeadPhoneManager& m = level();
  for (size_t i = 0; i < 4; ++i) tap(m.NewNuts[i]);
  // Goes in: world y -3 plus 0.8, applied to the local y on the cup lifted by 1.
  stepUntil([&] { return m.newcompletedNut == 4; });
  // The loop above stops on the first frame that shows a count of 4, so this time is right to
  // within a frame.
  const double screwedIn = w.gameTime();
  // The local y becomes -3 + 0.8 = -2.2, and the cup's lift of 1 makes that -1.2 in the world.
  EXPECT_FLOAT_EQ(m.NewNuts[3]->worldPosition().y, -1.2f);
  const size_t soundsAtFourth = sounds().size();
  EXPECT_EQ(sounds().back(), "Task Complete");
  // The key must not be there yet; otherwise the half second measured below would mean nothing.
  EXPECT_FALSE(w.store().has("Drone Camera"));
  seconds(0.6f);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  EXPECT_EQ(w.store().get("Drone Camera", 0), 6);
  EXPECT_NEAR(timeOf(LogKind::Store, "Drone Camera=6") - screwedIn, 0.5, kFrameTime);
  EXPECT_EQ(sounds().size(), soundsAtFourth);  // nothing more is heard
  EXPECT_TRUE(m.SettingBtn->activeSelf());     // this ending leaves the settings button
}

TEST_F(HeadphoneController, InjectionTakesThreeSecondsThenTheGunLeavesThenTheSpeakerComes) {
  frames(1);
  HeadPhoneManager& m = level();
  m.inject->get<Collider>()->setEnabled(true);
  tap(m.inject);
  const double tapped = w.gameTime() - 1.0 / 60;  // the press was a frame before the release
  EXPECT_FALSE(m.injectArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.inject));  // it stays pressable
  seconds(1);
  // Local position, because the plunger is a child of the gun and is carried along when the gun
  // leaves.
  EXPECT_EQ(m.inject->localPosition(), (Vec3{0.332f, 0.312f, 0}));
  EXPECT_LT(m.greeeseParticle->localScale().x, 1.0f);
  EXPECT_EQ(m.GreeseGun->worldPosition(), (Vec3{3, 0, 0}));

  // 3.1 s after the tap, just past the end of the injection, while the gun's departure is still
  // under way.
  seconds(2.1f);
  EXPECT_EQ(m.greeeseParticle->localScale(), (Vec3{1, 1, 1}));
  EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe") - tapped, 3.0, 2 * kFrameTime);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete") - tapped, 3.0, 2 * kFrameTime);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
  // The speaker's place opens last, so its collider marks the end of the sequence: 3 s of grease,
  // 1 s for the gun and 1 s for the speaker make 5 s.
  stepUntil([&] { return colliderOn(m.newLensCOll); });
  EXPECT_NEAR(w.gameTime() - tapped, 5.0, 3 * kFrameTime);
  EXPECT_EQ(m.GreeseGun->worldPosition(), (Vec3{19.3f, -2.7f, 0}));
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{6.97f, 2.12f, 0}));
}

TEST_F(HeadphoneController, EveryFurtherInjectionRepeatsTheSequenceButASeatedSpeakerStays) {
  frames(1);
  HeadPhoneManager& m = level();
  w.sendMessage(managerObject, "InjectionGreese");
  // Slightly longer than the 5 s sequence, so that one run is over before the next begins.
  seconds(5.2f);
  m.newLens->setWorldPosition({0, 0, 0});  // the player has taken the speaker meanwhile
  w.sendMessage(managerObject, "InjectionGreese");
  seconds(5.2f);
  EXPECT_EQ(count("Nails Swipe"), 2);
  EXPECT_EQ(count("Back Swipe"), 2);
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);
  EXPECT_EQ(m.GreeseGun->worldPosition(), (Vec3{19.3f, -2.7f, 0}));
  // The speaker still has its DraggableItem, so the second run brings it back from the origin to
  // its waiting position.
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{6.97f, 2.12f, 0}));

  // Once its place has taken the speaker in, a further injection leaves it seated.
  w.destroyComponent(*m.newLens->get<DraggableItem>());
  // The position of the fixture's speaker place. With the DraggableItem gone, this is how a seated
  // speaker looks to the controller.
  m.newLens->setWorldPosition({2, -2, 0});
  w.sendMessage(managerObject, "InjectionGreese");
  seconds(5.2f);
  // The third run still plays through to its completion sound; only the speaker's move is left
  // out.
  EXPECT_EQ(count("Task Complete"), 3);
  EXPECT_EQ(m.newLens->worldPosition(), (Vec3{2, -2, 0}));
}

TEST_F(HeadphoneController, NextGoesToTheSelectionThroughTheLoadingScene) {
  frames(1);
  w.sendMessage(managerObject, "Next");
  frames(1);
  EXPECT_TRUE(leftForTheSelection(*this));
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

}  // namespace
}  // namespace fb::test
