// The smart watch controller's steps: the old and the new film, the display switch, the nuts,
// and what the settings panel's drag lock does to all of them.
#include "shell/loading_scene.h"
#include "shell/settinghandler.h"
#include "tests/levels/watch/watch_fixture.h"

namespace fb::test {
using namespace fb::watch;
namespace {

using WatchController = WatchBench;

// Sends every handler while the lock is set and checks one sign of each kind of change, then
// clears the lock and makes a real press to show that the level was only held back, not broken.
TEST_F(WatchController, EveryHandlerIsSilentUnderTheDragLockAndWorksOnceItIsOff) {
  frames(1);
  WATCHManager& m = level();
  m.DisplayRemove->setActive(true);
  Settinghandler::isDrag = true;
  for (const char* handler : {"FullProtector", "FirstQuarterProtector", "HAlfProtector",
                              "NewFirstProtector", "New2", "New4", "SwitchToDisplay", "Next"})
    w.sendMessage(managerObject, handler);
  // Sent apart from the others because it takes the index of a nut.
  w.sendMessage(managerObject, "NutMoved", 0);
  // Longer than the film's 1 s slide and a nut's 1.5 s drop and fade, so a movement started by
  // mistake would have shown itself.
  seconds(2);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(m.Protectors[0]->activeSelf());
  EXPECT_FALSE(m.NewProtectors[1]->activeSelf());
  EXPECT_TRUE(m.MainBelts->activeSelf());
  EXPECT_TRUE(colliderOn(m.Nuts[0]));
  EXPECT_EQ(m.newProtector->worldPosition(), (Vec3{12, -3, 0}));
  // Next would have set this to 2, so 0 shows that no scene change was asked for.
  EXPECT_EQ(LoadingScene::sceneInd, 0);

  Settinghandler::isDrag = false;
  tap(m.Protectors[0]);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
  EXPECT_FALSE(m.Protectors[0]->activeSelf());
  EXPECT_TRUE(m.Protectors[1]->activeSelf());
}

// Peels the three stages in a loop, then measures the new film's slide by its two sounds. Unlike
// on the mobile level, the completion sound waits for the film to arrive.
TEST_F(WatchController, TheOldFilmComesOffInThreePressesAndTheNewOneSlidesIn) {
  frames(1);
  WATCHManager& m = level();
  for (int i = 0; i < 3; ++i) {
    tap(m.Protectors[static_cast<size_t>(i)]);
    EXPECT_FALSE(m.Protectors[static_cast<size_t>(i)]->activeSelf());
    EXPECT_FALSE(colliderOn(m.Protectors[static_cast<size_t>(i)]));
    // The third stage is the last one, so no further stage appears after it.
    if (i < 2) {
      EXPECT_TRUE(m.Protectors[static_cast<size_t>(i + 1)]->activeSelf());
    }
  }
  EXPECT_FALSE(m.smallLeftArrow->activeSelf());
  EXPECT_EQ(count("Nails Swipe"), 3);
  // "Back Swipe" as the film starts to move, "Task Complete" when it arrives 1 s later.
  seconds(1.2f);
  const double swipe = timeOf(LogKind::Sound, "Back Swipe");
  const double done = timeOf(LogKind::Sound, "Task Complete");
  // Fatal, because the difference below means nothing without a time for the swipe.
  ASSERT_GT(swipe, 0);
  // The tolerance is one and a half frames, 0.025 s, so a slide of 0.975 to 1.025 s passes.
  EXPECT_NEAR(done - swipe, 1.0, 1.5 / 60);
  EXPECT_EQ(m.newProtector->worldPosition(), (Vec3{6.19f, -3.33f, 0}));
  EXPECT_TRUE(colliderOn(m.newProtectorCollidee));
  EXPECT_EQ(m.EndParticle->get<ParticleEffect>()->timesPlayed(), 1);
}

// The belts must stay fixed until the new film is fully down, so the test adds two of its own and
// follows them through all the presses. Only the third press completes the film.
TEST_F(WatchController, TheNewFilmIsPressedDownInThreeStagesAndFreesTheOldBelts) {
  WATCHManager& m = level();
  for (int i = 0; i < 2; ++i) {
    Drag_Watch& belt = item("Old Belt " + std::to_string(i), {-5, 3.0f - 6 * i}, ItemType::Belts,
                            ItemWorking::BeltColl);
    // Collider and animator both start switched off, so finding them on at the end proves that the
    // last press freed the belt.
    belt.object().get<Collider>()->setEnabled(false);
    belt.object().add<Animator>().setEnabled(false);
    m.belts.push_back(belt.object().ref());
  }
  for (int i = 0; i < 3; ++i) tap(m.Protectors[static_cast<size_t>(i)]);
  m.smallArrowRight->setActive(true);
  m.newFirsstColl->get<Collider>()->setEnabled(true);
  tap(m.newFirsstColl);
  EXPECT_FALSE(m.newProtector->activeSelf());
  EXPECT_TRUE(m.NewProtectors[1]->activeSelf());
  // The peeling hid the old stages; switching their areas changes nothing on screen.
  EXPECT_FALSE(m.Protectors[1]->activeInHierarchy());
  tap(m.NewProtectors[1]);
  EXPECT_FALSE(m.NewProtectors[1]->activeSelf());
  EXPECT_TRUE(m.NewProtectors[2]->activeSelf());
  // Remembers how many sounds came before, so that only those of the last press are compared.
  const size_t before = sounds().size();
  tap(m.NewProtectors[2]);
  const std::vector<std::string> all = sounds();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            (std::vector<std::string>{"Nails Swipe", "Task Complete"}));
  EXPECT_TRUE(m.NewProtectors[3]->activeSelf());
  EXPECT_FALSE(m.NewProtectors[2]->activeSelf());
  EXPECT_FALSE(m.smallArrowRight->activeSelf());
  for (const ObjectRef& belt : m.belts) {
    EXPECT_TRUE(belt->get<Animator>()->enabled());
    EXPECT_TRUE(colliderOn(belt));
  }
  // No stage may keep a touch area once the film is down, including the last one, which stays
  // visible.
  for (const ObjectRef& stage : m.NewProtectors) EXPECT_FALSE(colliderOn(stage));
}

TEST_F(WatchController, TheDisplaySwitchShowsTheDisplayView) {
  frames(1);
  WATCHManager& m = level();
  // Switched on by hand, so that finding it off afterwards proves that the display switch hid it.
  m.indicator->setActive(true);
  m.Protectors[0]->setActive(false);  // peeled
  m.SwitchColl->get<Collider>()->setEnabled(true);
  tap(m.SwitchColl);
  EXPECT_FALSE(m.MainBelts->activeSelf());
  EXPECT_TRUE(m.DisplayRemove->activeSelf());
  EXPECT_FALSE(colliderOn(m.SwitchColl));
  EXPECT_FALSE(m.indicator->activeSelf());
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

// A nut is counted when its fade ends, not when it is pressed. The test therefore follows one nut
// to the end before pressing the other seven, and checks the cover on both sides of the last fade.
TEST_F(WatchController, EachNutCountsOnceAndOnlyTheEighthFadeFreesTheCover) {
  frames(1);
  WATCHManager& m = level();
  m.DisplayRemove->setActive(true);
  const ObjectRef first = m.Nuts[0];
  const float worldY = first->worldPosition().y;  // 4, on a view lifted by 2
  tap(first);
  tap(first);  // its area is off: the second press reaches nothing
  EXPECT_EQ(count("Nails Swipe"), 1);
  seconds(0.5f);
  // The target is the world y less 0.5, but it is applied to the local y.
  EXPECT_FLOAT_EQ(first->localPosition().y, worldY - 0.5f);
  // The drop takes 0.5 s and the fade 1 s, so after 1.5 s in all the first nut is invisible and
  // counted.
  seconds(1);
  EXPECT_EQ(first->get<Sprite>()->alpha(), 0.0f);
  EXPECT_EQ(m.completedNut, 1);

  for (size_t i = 1; i < 8; ++i) tap(m.Nuts[i]);
  EXPECT_EQ(count("Nails Swipe"), 8);
  // 1.3 s after the last press is still short of the 1.5 s a nut needs; the 0.4 s added below
  // takes it to 1.7 s, past the end.
  seconds(1.3f);
  EXPECT_LT(m.completedNut, 8);  // the last ones are still fading
  EXPECT_FALSE(colliderOn(m.backSteel));
  EXPECT_FALSE(m.indicator->activeSelf());
  seconds(0.4f);
  EXPECT_EQ(m.completedNut, 8);
  EXPECT_TRUE(colliderOn(m.backSteel));
  EXPECT_TRUE(m.indicator->activeSelf());
  // One completion sound for the whole set, not one for each nut.
  EXPECT_EQ(count("Task Complete"), 1);
}

TEST_F(WatchController, ANutIndexOutsideTheNutsDoesNothing) {
  frames(1);
  // With eight nuts the valid indexes are 0 to 7, so these are the first one past the end, a
  // negative one and one far outside.
  for (int32_t index : {8, -1, 100}) w.sendMessage(managerObject, "NutMoved", index);
  seconds(2);
  EXPECT_TRUE(sounds().empty());
  // A bad index is ignored without even a warning, unlike the mobile level's short protector list.
  EXPECT_TRUE(w.log().lines(LogKind::Warning).empty());
  EXPECT_EQ(level().completedNut, 0);
}

TEST_F(WatchController, NextGoesToTheSelectionThroughTheLoadingScene) {
  frames(1);
  w.sendMessage(managerObject, "Next");
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Nails Swipe"});
}

}  // namespace
}  // namespace fb::test
