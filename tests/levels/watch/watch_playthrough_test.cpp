// The real smart watch scene, played by the scripted player with pointer events only: the whole
// repair both ways into the watch (through the display, and through the steel cover after its
// eight nuts) from the old film to the selection scene, and the edge cases a player can meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

using Steps = std::vector<std::pair<std::string, Sounds>>;

// The steps both ways share, with the way in spliced after the display view.
Steps repairSteps(const Steps& wayIn) {
  Steps steps{
      {"boot", {}},
      {"old film", {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Back Swipe", "Task Complete"}},
      {"new film", {"Back Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}},
      {"old belts", {"Task Complete", "Back Swipe"}},
      {"new belts", {"AnyThing Place", "Task Complete", "AnyThing Place", "Back Swipe"}},
      {"display view", {"Nails Swipe"}},
  };
  steps.insert(steps.end(), wayIn.begin(), wayIn.end());
  const Steps rest{
      {"broken parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new display", {}},
      {"screws", {"Task Complete"}},
      {"rust", {"Task Complete", "Back Swipe", "Task Complete"}},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  return steps;
}

struct WatchPlaythrough : LevelPlaythrough {
  bool storedMobileKey() { return stored("Mobile") == 2; }

  // Plays every step, checking its sounds; the key comes with the remover's arrival and not
  // before; then the selection shows the mobile open and the laptop still locked.
  void repair(const Steps& expected) {
    ASSERT_EQ(steps().size(), expected.size());
    size_t rustFrom = 0;
    for (size_t i = 0; i < steps().size(); ++i) {
      ASSERT_EQ(steps()[i].name, expected[i].first);
      if (steps()[i].name == "rust") {
        rustFrom = logSize();
        EXPECT_FALSE(storedMobileKey());
      }
      EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
    }
    expectNoWarnings();

    const double clean = timeOf(LogKind::Sound, "Task Complete", rustFrom);
    const double flown = timeOf(LogKind::Store, "Mobile=2", rustFrom);
    EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe", rustFrom), clean, kFrame);
    EXPECT_NEAR(flown - clean, 1.0, kFrame);
    EXPECT_TRUE(storedMobileKey());
    EXPECT_TRUE(object("Next Button").activeInHierarchy());
    EXPECT_EQ(object("Rust Remover").worldPosition(), (Vec3{13.05f, 0, 0}));

    const std::vector<std::string> logged = lines(LogKind::Game);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "hello"), 2);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "new display"), 1);

    expectSelectionAfterNext("WATCHManager.nextBtn", {{"Mobile", true}, {"Laptop", false}});
  }
};

TEST_F(WatchPlaythrough, RepairThroughTheDisplay) {
  boot(4, "through_display.txt");
  repair(repairSteps({{"display off", {"Back Swipe"}}}));
  // The nuts were never needed: the cover was never held.
  const std::vector<std::string> logged = lines(LogKind::Game);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "indicator"), 0);
}

TEST_F(WatchPlaythrough, TheRingMarksTheCrownAndTheDisplayWayClosesTheCoverWay) {
  boot(4, "through_display.txt");
  for (const auto& step : steps()) {
    if (step.name == "display view") {
      // The crown is the one thing to press: the ring is round it, not round the face.
      GameObject& ring = object("Hints/Watch Ring");
      ASSERT_TRUE(ring.activeInHierarchy());
      const Rect crown = object("Belt View/Crown").get<Collider>()->worldBounds();
      EXPECT_NEAR(ring.worldPosition().x, crown.center().x, 1e-4);
      EXPECT_NEAR(ring.worldPosition().y, crown.center().y, 1e-4);
      EXPECT_LT(ring.get<Sprite>()->worldBounds().width(), 2 * crown.width());
    }
    if (step.name == "broken parts") break;
    play(step.script);
  }
  // With the display off, the cover's way is closed: its nuts neither pulse nor take a touch,
  // and the cover cannot be lifted in the middle of the repair.
  for (int i = 1; i <= 8; ++i) {
    GameObject& nut = object("Display View/Nuts/Nut " + std::to_string(i));
    EXPECT_FALSE(nut.get<Collider>()->enabled()) << nut.name();
    EXPECT_FALSE(nut.get<Animator>()->enabled()) << nut.name();
  }
  EXPECT_FALSE(object("Display View/Steel Cover").get<Collider>()->enabled());
}

TEST_F(WatchPlaythrough, RepairThroughTheSteelCoverAfterItsEightNuts) {
  boot(4, "through_cover.txt");
  // The display rides in the cover's window into the bin with it: one swipe, not a second one
  // for the display.
  Sounds nuts(8, "Nails Swipe");
  nuts.push_back("Task Complete");
  repair(repairSteps({{"nuts", nuts}, {"steel cover", {"Back Swipe"}}}));
  // Held, the cover names its bin's hint once.
  const std::vector<std::string> logged = lines(LogKind::Game);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "indicator"), 1);
}

TEST_F(WatchPlaythrough, TheNewFilmSwipesAsItStartsAndCompletesASecondLaterWhenItArrives) {
  boot(4, "through_display.txt");
  const size_t from = logSize();
  play(steps()[1].script);  // the old film
  const double swipe = timeOf(LogKind::Sound, "Back Swipe", from);
  ASSERT_GT(swipe, 0);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", from) - swipe, 1.0, kFrame);
  EXPECT_EQ(object("Belt View/New Film").worldPosition(), (Vec3{6.19f, -3.33f, 0}));
  EXPECT_TRUE(object("Belt View/Film Place").get<Collider>()->enabled());
}

TEST_F(WatchPlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpenAndWorkOnceItCloses) {
  boot(4, "through_display.txt");
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on the film lands on the panel; the handlers, called as the buttons call them, do
  // nothing either.
  EXPECT_TRUE(play("tap WATCHManager.Protectors[0]\nwait 1\n").empty());
  const ObjectRef manager = w().findPath("Watch Manager");
  const size_t from = logSize();
  for (const char* handler : {"FullProtector", "FirstQuarterProtector", "HAlfProtector",
                              "NewFirstProtector", "New2", "New4", "SwitchToDisplay", "Next"})
    w().sendMessage(manager, handler);
  w().sendMessage(manager, "NutMoved", 0);
  play("wait 1\n");
  EXPECT_TRUE(soundsSince(from).empty());
  EXPECT_TRUE(object("Belt View/Old Film").activeSelf());
  EXPECT_TRUE(object("Belt View").activeSelf());
  EXPECT_FALSE(object("Display View").activeSelf());
  EXPECT_EQ(w().activeScene(), 4);

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), std::vector<std::string>{"Click"});
  EXPECT_EQ(play("tap WATCHManager.Protectors[0]\n"), std::vector<std::string>{"Nails Swipe"});
  EXPECT_FALSE(object("Belt View/Old Film").activeSelf());
}

TEST_F(WatchPlaythrough, EachNutIsPressedOnceAndTheCoverOpensOnlyAfterTheEighthFade) {
  boot(4, "through_cover.txt");
  playStepsBefore("nuts");
  GameObject& cover = object("Display View/Steel Cover");
  EXPECT_EQ(play("tap WATCHManager.Nuts[0]\ntap WATCHManager.Nuts[0]\n"),
            std::vector<std::string>{"Nails Swipe"});
  for (int i = 1; i < 8; ++i) play("tap WATCHManager.Nuts[" + std::to_string(i) + "]\n");
  const double lastPressed = w().gameTime();
  // Every nut drops for 0.5 s and fades for 1 s; the cover waits for the last fade.
  EXPECT_TRUE(stepUntil([&] { return cover.get<Collider>()->enabled(); }, 3));
  EXPECT_NEAR(w().gameTime() - lastPressed, 1.5, 2 * kFrame);
  EXPECT_TRUE(object("Hints/Watch Ring").activeSelf());
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ(object("Display View/Nuts/Nut " + std::to_string(i)).get<Sprite>()->alpha(), 0.0f);
  EXPECT_EQ(soundsSince(0).back(), "Task Complete");
}

TEST_F(WatchPlaythrough, TheRustFadesOnlyUnderTheHeldRemover) {
  boot(4, "through_display.txt");
  playStepsBefore("rust");
  GameObject& patch = object("Display View/Rust Patch");
  ASSERT_TRUE(patch.get<Collider>()->enabled());
  // Held beside the patch, then let go: the patch stays as it was.
  play("press WATCHManager.rustRemover\nmoveto 2.5 -2.72\nwait 1\nrelease\nwait 0.6\n");
  EXPECT_EQ(patch.get<Sprite>()->alpha(), 1.0f);
  // Held on it: a hundredth a physics step, done after 102 steps (just over 2 s).
  play("press WATCHManager.rustRemover\nmoveto WATCHManager.Rust\n");
  const double onIt = w().gameTime();
  EXPECT_TRUE(stepUntil([&] { return !patch.get<Collider>()->enabled(); }, 4));
  EXPECT_NEAR(w().gameTime() - onIt, 102 * 0.02, 0.1);
  EXPECT_LE(patch.get<Sprite>()->alpha(), 0.0f);
  play("release\nwait 1.2\n");
  EXPECT_EQ(stored("Mobile"), 2);
}

}  // namespace
}  // namespace fb::test
