// The game console controller's steps: screws, the buttons and back views, the outside buttons,
// the protector stages, the new screws, the unlock and the way back to the selection.
#include "platform/store/store.h"
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/console/console_fixture.h"

namespace fb::test {
using namespace fb::console;
namespace {

using ConsoleController = ConsoleBench;

// Follows one screw through its whole move and then sends the other three together, to tell the
// tap, which closes the collider at once, from the end of the move, which counts the screw.
TEST_F(ConsoleController, ScrewsBackOutAndOnlyTheFourthMoveFreesTheCover) {
  frames(1);
  EXPECT_EQ(w.camera().aspect, 1.7708334f);
  GameConsoleManager& m = level();
  const ObjectRef first = m.Nuts[0];
  const float worldY = first->worldPosition().y;  // 3, on a parent lifted by 2
  tap(first);
  EXPECT_FALSE(colliderOn(first));
  EXPECT_FALSE(first->get<Animator>()->enabled());
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
  tap(first);  // its collider is off: the press reaches nothing
  EXPECT_EQ(count("Nails Swipe"), 1);
  // Half a second covers the whole move. With a world y of 3 the target is 2.2, so the local y
  // goes from 1 up to 2.2.
  seconds(0.5f);
  // The target is the world y less 0.8, but it is applied to the local y.
  EXPECT_FLOAT_EQ(first->localPosition().y, worldY - 0.8f);
  EXPECT_EQ(m.completedNut, 1);

  // The three taps take less time than one move, so the counter still shows only the first screw.
  // The cover has to stay closed until the moves end, not just until the last tap.
  for (int i = 1; i < 4; ++i) tap(m.Nuts[static_cast<size_t>(i)]);
  // The fourth tap is in, but its screw is still moving.
  EXPECT_EQ(m.completedNut, 1);
  EXPECT_FALSE(colliderOn(m.cameraBack));
  EXPECT_FALSE(m.indicator->activeSelf());
  seconds(0.5f);
  EXPECT_EQ(m.completedNut, 4);
  EXPECT_TRUE(colliderOn(m.cameraBack));
  EXPECT_TRUE(m.indicator->activeSelf());
  // One sound and one burst for all four screws: the completion belongs to the fourth count and
  // not to each screw.
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

// Each group has four members, so 4 is the first index past the end and -2 lies before the start.
// Both must be turned away without a warning, a count or a closed screw.
TEST_F(ConsoleController, ButtonIndicesOutsideTheirGroupsOnlyPlayTheTap) {
  frames(1);
  for (const char* method : {"NutMoved", "NewNutMoved", "OutSidePressedButtons"})
    for (int32_t index : {4, -2}) {
      send(method, index);
      seconds(0.2f);  // a sound still playing is not heard starting again
    }
  seconds(1);
  // Six calls give only two sounds, so both come from OutSidePressedButtons, and the two screw
  // handlers return before they play anything.
  EXPECT_EQ(count("Nails Swipe"), 2);  // the outside buttons' tap sound comes first
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
  EXPECT_EQ(level().countBtns, 0);
  for (const ObjectRef& screw : level().Nuts) EXPECT_TRUE(colliderOn(screw));
}

// Every handler the scene's buttons call, with the drag lock set: the sounds it still plays,
// and what it still does before its test.
struct LockedCase {
  const char* method;
  int32_t argument;
  std::vector<std::string> soundsUnderLock;
  // Tells whether the handler's effect can be seen. It is a plain function pointer, so the lambdas
  // in the table cannot capture, and it takes the whole bench because Next has to look at the
  // active scene as well as the manager.
  bool (*acted)(ConsoleBench&);
};

class HandlersUnderTheDragLock : public ConsoleBench,
                                 public ::testing::WithParamInterface<LockedCase> {};

// Sends the same call twice to one level, first under the lock and then without it. The probe has
// to be false after the first call and, except for the screws, true after the second.
TEST_P(HandlersUnderTheDragLock, PlayTheirSoundsAndWorkOnceTheLockIsCleared) {
  frames(1);
  const LockedCase& c = GetParam();
  GameConsoleManager& m = level();
  Settinghandler::isDrag = true;
  send(c.method, c.argument);
  seconds(1);
  EXPECT_EQ(sounds(), c.soundsUnderLock) << c.method;
  EXPECT_FALSE(c.acted(*this)) << c.method;
  // Added together, so that a single check covers the three counters of finished steps.
  EXPECT_EQ(m.completedNut + m.newcompletedNut + m.countBtns, 0);

  Settinghandler::isDrag = false;
  // Marks where the second call's sounds begin. The ASSERT below must come before the lookup,
  // since without a new sound the index would be past the end of the list.
  const size_t before = sounds().size();
  send(c.method, c.argument);
  seconds(1);
  ASSERT_GT(sounds().size(), before) << c.method;
  EXPECT_EQ(sounds()[before], "Nails Swipe") << c.method;
  // The two screw handlers are left out, because their first call has already switched off the
  // collider and animator; for them the second call is held only to its tap sound.
  if (std::string(c.method) != "NutMoved" && std::string(c.method) != "NewNutMoved") {
    EXPECT_TRUE(c.acted(*this)) << c.method;
  }
}

// What a locked handler plays in every row but SwitchToBack, which also plays its completion sound
// before it looks at the lock.
const std::vector<std::string> kTap{"Nails Swipe"};

// The numbers in the two screw probes are the local y values the screws start from, 1 for the old
// and -3 for the new, so any other value means the screw has moved. Next counts as done when scene
// 1 is active and sceneInd holds 2.
INSTANTIATE_TEST_SUITE_P(
    Handlers, HandlersUnderTheDragLock,
    ::testing::Values(
        // The screw's collider and animator are off before the test: it stays where it is,
        // uncounted, and a second call finds it as it was left.
        LockedCase{"NutMoved", 0, kTap,
                   [](ConsoleBench& b) { return b.level().Nuts[0]->localPosition().y != 1; }},
        LockedCase{"NewNutMoved", 1, kTap,
                   [](ConsoleBench& b) { return b.level().NewNuts[1]->localPosition().y != -3; }},
        LockedCase{"OutSidePressedButtons", 2, kTap,
                   [](ConsoleBench& b) { return b.level().InsideButtons[2]->activeSelf(); }},
        LockedCase{"SwitchToButtons", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.level().ButtonsObj->activeSelf(); }},
        LockedCase{"SwitchToBack",
                   MyButton::kNoArgument,
                   {"Nails Swipe", "Task Complete"},
                   [](ConsoleBench& b) { return b.level().backObj->activeSelf(); }},
        LockedCase{"FullProtector", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.level().Protectors[1]->activeSelf(); }},
        LockedCase{"FirstQuarterProtector", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.level().Protectors[2]->activeSelf(); }},
        LockedCase{"HAlfProtector", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.colliderOn(b.level().newProtector); }},
        LockedCase{"NewFirstProtector", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.level().NewProtectors[1]->activeSelf(); }},
        LockedCase{"New2", MyButton::kNoArgument, kTap,
                   [](ConsoleBench& b) { return b.level().NewProtectors[2]->activeSelf(); }},
        LockedCase{
            "Next", MyButton::kNoArgument, kTap,
            [](ConsoleBench& b) { return b.w.activeScene() == 1 && LoadingScene::sceneInd == 2; }}),
    [](const auto& info) { return std::string(info.param.method); });

TEST_F(ConsoleController, ALockedScrewTapLeavesTheScrewStuck) {
  frames(1);
  GameConsoleManager& m = level();
  Settinghandler::isDrag = true;
  send("NutMoved", 0);
  // Cleared straight after the call, so the second that follows runs unlocked. The screw still
  // does not move, which shows that the lock is read once, at the call, and that the refused move
  // is not taken up later.
  Settinghandler::isDrag = false;
  EXPECT_FALSE(colliderOn(m.Nuts[0]));
  EXPECT_FALSE(m.Nuts[0]->get<Animator>()->enabled());
  seconds(1);
  EXPECT_EQ(m.Nuts[0]->localPosition().y, 1);
  EXPECT_EQ(m.completedNut, 0);
}

TEST_F(ConsoleController, SwitchToBackUnderTheLockPlaysTheEffectButKeepsTheView) {
  frames(1);
  // Put on view by hand, because SwitchToBack would hide this view; if it started hidden, the
  // check that it stays could not pass.
  level().ButtonsObj->setActive(true);
  Settinghandler::isDrag = true;
  send("SwitchToBack");
  EXPECT_EQ(level().EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
  EXPECT_TRUE(level().ButtonsObj->activeSelf());
  EXPECT_FALSE(level().backObj->activeSelf());
}

TEST_F(ConsoleController, TheViewsFollowEachOther) {
  GameConsoleManager& m = level();
  // Listed in newMoreColl before the first frame. Its collider is looked at only at the end of the
  // test, when the change to the back view must have left it closed.
  CollisionGameConsole& place = spot("Second New Place", {1, 1}, ItemType::NewMore, 1);
  m.newMoreColl = {place.object().ref()};
  m.indicator->setActive(true);
  // Opened by hand, as is the indicator, because the earlier steps of the level are not played
  // here and a tap needs a live collider to reach the switch.
  m.switchtoBtnsCOll->get<Collider>()->setEnabled(true);
  frames(1);
  tap(m.switchtoBtnsCOll);
  EXPECT_FALSE(m.MainObj->activeSelf());
  EXPECT_TRUE(m.ButtonsObj->activeSelf());
  EXPECT_FALSE(colliderOn(m.switchtoBtnsCOll));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Nails Swipe", "Task Complete"}));

  // Four outside buttons; only the fourth opens the way to the back.
  for (int i = 0; i < 4; ++i) {
    const ObjectRef outside = m.OutsideButtons[static_cast<size_t>(i)];
    // Checked before each tap, so a back switch that opened after the first, second or third
    // button would fail on the next pass.
    EXPECT_FALSE(colliderOn(m.switchtoBackCOll));
    tap(outside);
    EXPECT_FALSE(outside->get<ClipAnimation>()->isPlaying());
    // A button closes its own collider when it is pressed, so a second tap cannot count it twice
    // on the way to four.
    EXPECT_FALSE(colliderOn(outside));
    EXPECT_TRUE(m.InsideButtons[static_cast<size_t>(i)]->activeSelf());
    EXPECT_EQ(m.countBtns, i + 1);
  }
  EXPECT_TRUE(colliderOn(m.switchtoBackCOll));
  EXPECT_TRUE(m.indicator->activeSelf());
  // The completion sound stands at one after entering the buttons view, two after the fourth
  // button and three after the change to the back.
  EXPECT_EQ(count("Task Complete"), 2);

  tap(m.switchtoBackCOll);
  EXPECT_FALSE(m.ButtonsObj->activeSelf());
  EXPECT_TRUE(m.backObj->activeSelf());
  EXPECT_FALSE(colliderOn(m.switchtoBackCOll));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_FALSE(colliderOn(place.object().ref()));
  EXPECT_EQ(count("Task Complete"), 3);
}

TEST_F(ConsoleController, ProtectorStagesFromTheOldOneToTheNewOne) {
  GameConsoleManager& m = level();
  // Both arrows start visible so that their hiding can be seen: the left one goes with the third
  // old stage, the right one only with New2.
  m.smallLeftArrow->setActive(true);
  m.smallArrowRight->setActive(true);
  frames(1);
  tap(m.Protectors[0]);
  EXPECT_FALSE(m.Protectors[0]->activeSelf());
  EXPECT_TRUE(m.Protectors[1]->activeSelf());
  EXPECT_TRUE(colliderOn(m.Protectors[1]));
  tap(m.Protectors[1]);
  EXPECT_FALSE(m.Protectors[1]->activeSelf());
  EXPECT_TRUE(colliderOn(m.Protectors[2]));

  // Written out as a press and a release, unlike the taps above, so that the game time can be read
  // in between and the sounds measured against it.
  pointer(m.Protectors[2]->worldPosition().xy(), true);
  const double pressed = w.gameTime();
  pointer(m.Protectors[2]->worldPosition().xy(), false);
  EXPECT_FALSE(m.Protectors[2]->activeSelf());
  EXPECT_FALSE(m.smallLeftArrow->activeSelf());
  EXPECT_TRUE(colliderOn(m.newProtector));  // at once, while it slides in
  EXPECT_TRUE(colliderOn(m.newProtectorCollidee));
  // The slide's start plays its sounds and the effect, on the move's first tick.
  EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe"), pressed, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete"), pressed, 1.0 / 60 + 1e-6);
  seconds(1.05f);
  EXPECT_EQ(m.newProtector->worldPosition(), (Vec3{5.58f, -2.45f, 0}));

  // These two colliders are opened by hand, so that NewFirstProtector has something to close. The
  // handler is then sent by name, which leaves out dragging the new protector into place.
  m.newFirsstColl->get<Collider>()->setEnabled(true);
  m.Protectors[0]->get<Collider>()->setEnabled(true);
  send("NewFirstProtector");
  EXPECT_FALSE(m.newProtector->activeSelf());
  EXPECT_FALSE(colliderOn(m.newFirsstColl));
  EXPECT_FALSE(colliderOn(m.Protectors[0]));
  EXPECT_TRUE(m.NewProtectors[1]->activeSelf());
  EXPECT_TRUE(colliderOn(m.NewProtectors[1]));

  // The earlier stages have already played this sound, so only the difference made by New2 is
  // checked.
  const int completes = count("Task Complete");
  send("New2");
  EXPECT_FALSE(m.NewProtectors[1]->activeSelf());
  EXPECT_TRUE(m.NewProtectors[2]->activeSelf());
  EXPECT_TRUE(colliderOn(m.Protectors[2]));
  EXPECT_FALSE(m.smallArrowRight->activeSelf());
  EXPECT_EQ(count("Task Complete"), completes + 1);
}

TEST_F(ConsoleController, New2WakesTheBrokenPartsThatStillHaveTheirColliders) {
  GameConsoleManager& m = level();
  const ObjectRef loose = closed("Loose Part", {-3, 0});
  loose->add<ClipAnimation>();
  const ObjectRef placed = thing("Placed Part", {3, 0});  // its collider went with the placement
  placed->add<ClipAnimation>();
  frames(1);
  // The list is still empty, which shows that the sound and the effect belong to the call and not
  // to the parts.
  send("New2");  // with no broken parts at all: the sound and the effect once
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);

  // The part without a collider must get its clip started all the same. It gains no new collider
  // and causes no warning, so the missing component is simply passed over.
  m.BrokenParts = {loose, placed};
  send("New2");
  EXPECT_TRUE(colliderOn(loose));
  EXPECT_TRUE(loose->get<ClipAnimation>()->isPlaying());
  EXPECT_TRUE(placed->get<ClipAnimation>()->isPlaying());
  EXPECT_EQ(placed->get<Collider>(), nullptr);
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
}

TEST_F(ConsoleController, TheFourthNewScrewStoresTheHeadphonesHalfASecondAfterItsMove) {
  frames(1);
  GameConsoleManager& m = level();
  const ObjectRef screw = m.NewNuts[0];
  // The target is taken from the world y here too: -1 plus 0.8 is -0.2, and the local y goes from
  // -3 to that value.
  const float worldY = screw->worldPosition().y;  // -1, on a parent lifted by 2
  for (int i = 0; i < 4; ++i) tap(m.NewNuts[static_cast<size_t>(i)]);
  EXPECT_EQ(count("Nails Swipe"), 4);
  double lastMoveEnds = -1;
  while (m.newcompletedNut < 4 && w.gameTime() < 2) frames(1);
  // Time of the frame in which the fourth count was seen. The loop also stops at 2 seconds of game
  // time, so a move that never ends fails the checks below instead of hanging the test.
  lastMoveEnds = w.gameTime();
  EXPECT_FLOAT_EQ(screw->localPosition().y, worldY + 0.8f);
  // The first completion comes with the fourth count; the second comes half a second later,
  // together with the stored key.
  EXPECT_EQ(count("Task Complete"), 1);
  EXPECT_FALSE(w.store().has("HeadPhone"));

  // The key and the next button come in the same frame.
  while (!w.store().has("HeadPhone") && w.gameTime() < lastMoveEnds + 1) {
    // Tested on every frame before the key appears, so a button shown even one frame early would
    // fail.
    EXPECT_FALSE(m.nextBtn->activeSelf());
    frames(1);
  }
  EXPECT_EQ(w.store().get("HeadPhone", 0), 5);
  EXPECT_TRUE(m.nextBtn->activeSelf());
  const double storedAt = timeOf(LogKind::Store, "HeadPhone=5");
  // The wait is stepped in frames of 1/60 second and can end up to one frame off the exact half
  // second, hence the tolerance.
  EXPECT_NEAR(storedAt - lastMoveEnds, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(count("Task Complete"), 2);
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 2);

  tap(m.nextBtn);
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  EXPECT_EQ(w.activeScene(), 1);
}

}  // namespace
}  // namespace fb::test
