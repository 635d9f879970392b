// The real game console scene, played by the scripted player with pointer events only: the whole
// repair from the first screw to the selection scene, and what the settings panel does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

const std::string kNails = "Nails Swipe", kDone = "Task Complete", kPlace = "AnyThing Place",
                  kSwipe = "Back Swipe";

struct ConsolePlaythrough : LevelPlaythrough {
  void SetUp() override {
    boot(7, "repair.txt");
    ASSERT_GT(steps().size(), 10u) << "the repair script was not found";
  }
  bool storedHeadphoneKey() { return stored("HeadPhone") == 5; }
};

TEST_F(ConsolePlaythrough, RepairFromTheFirstScrewToTheSelectionScene) {
  const std::vector<std::pair<std::string, Sounds>> expected{
      {"boot", {}},
      {"screws", {kNails, kNails, kNails, kNails, kDone}},
      {"cover", {kSwipe}},
      {"broken parts", {kPlace, kPlace, kPlace}},
      {"new parts", {kPlace, kPlace, kPlace}},
      {"buttons view", {kNails, kDone}},
      {"outside buttons", {kNails, kNails, kNails, kNails, kDone}},
      {"back view", {kNails, kDone}},
      {"lens", {kSwipe, kSwipe, kSwipe}},
      {"second broken parts", {kPlace, kPlace, kPlace}},
      {"second new parts", {kPlace, kPlace, kPlace}},
      {"wires", {kPlace, kPlace}},
      {"screws back", {kPlace, kPlace, kPlace, kPlace}},
      {"old protector", {kNails, kNails, kNails, kSwipe, kDone}},
      {"new protector", {kNails, kNails, kDone}},
      {"new screws", {kNails, kNails, kNails, kNails, kDone, kDone}},
  };
  ASSERT_EQ(steps().size(), expected.size());
  size_t coverFrom = 0, screwsFrom = 0;
  for (size_t i = 0; i < steps().size(); ++i) {
    ASSERT_EQ(steps()[i].name, expected[i].first);
    if (steps()[i].name == "cover") coverFrom = logSize();
    if (steps()[i].name == "new screws") screwsFrom = logSize();
    EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
    if (steps()[i].name == "second new parts") {
      EXPECT_EQ(object("Canvas/Caption").get<Text>()->text, "Lets Repair the Wire Connections");
    }
    if (steps()[i].name == "back view") {
      EXPECT_FALSE(object("Buttons View").activeSelf());
      EXPECT_TRUE(object("Back View").activeSelf());
    }
  }
  expectNoWarnings();
  // The cover's press hints and the bin that takes it names it.
  EXPECT_EQ(lines(LogKind::Game, coverFrom), (std::vector<std::string>{"indicator", "Back Cover"}));

  // The fourth new screw's move ends with the first completion; half a second later the key.
  const double lastScrewIn = timeOf(LogKind::Sound, kDone, screwsFrom);
  EXPECT_NEAR(timeOf(LogKind::Store, "HeadPhone=5", screwsFrom) - lastScrewIn, 0.5, kFrame);
  EXPECT_TRUE(storedHeadphoneKey());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());

  // The headphones can be chosen now; the drone camera is still locked.
  expectSelectionAfterNext("GameConsoleManager.nextBtn",
                           {{"HeadPhone", true}, {"Drone Camera", false}});
}

TEST_F(ConsolePlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpen) {
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a screw lands on the panel; the handlers, called as the buttons call them, only
  // play their taps (and the back view's completion, which comes before its test).
  EXPECT_TRUE(play("tap GameConsoleManager.Nuts[0]\nwait 1\n").empty());
  const ObjectRef manager = w().findPath("Game Console Manager");
  const size_t from = logSize();
  w().sendMessage(manager, "OutSidePressedButtons", 0);
  for (const char* handler : {"SwitchToButtons", "FullProtector", "HAlfProtector", "New2", "Next"})
    w().sendMessage(manager, handler);
  play("wait 1\n");
  w().sendMessage(manager, "SwitchToBack");
  play("wait 1\n");
  // Only the taps, and the one completion the back view plays before its test.
  const Sounds heard = soundsSince(from);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), kDone), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), kNails) + 1, static_cast<long>(heard.size()));
  EXPECT_TRUE(object("Main View").activeSelf());
  EXPECT_FALSE(object("Buttons View").activeSelf());
  EXPECT_FALSE(object("Back View").activeSelf());
  EXPECT_EQ(w().activeScene(), 7);
  EXPECT_TRUE(object("Main View/Back Cover/Cover Screw 2").get<Collider>()->enabled());

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), std::vector<std::string>{"Click"});
  EXPECT_EQ(play("tap GameConsoleManager.Nuts[1]\nwait 0.6\n"), std::vector<std::string>{kNails});
  EXPECT_LT(object("Main View/Back Cover/Cover Screw 2").localPosition().y, 1.9f - 0.7f);
}

TEST_F(ConsolePlaythrough, TwoSecondBrokenPartsWithinASecondAndAHalfBringTheNewTrayTwice) {
  playStepsBefore("second broken parts");
  play(
      "press GameConsoleManager.TrayBrokenMore[0]\nwait 1\n"
      "moveto GameConsoleManager.TrayBrokenMore[0].myMainObj\nwait 0.1\nrelease\nwait 1.6\n");
  play(
      "deliver GameConsoleManager.TrayBrokenMore[1]\ndeliver "
      "GameConsoleManager.TrayBrokenMore[2]\n");
  GameObject& tray = object("Back View/Back Tray Dock/Second Parts Tray");
  GameObject& newTray = object("Back View/Back Tray Dock/Second New Parts Tray");
  // The first check sends the full tray out, and a second later the new-parts tray in.
  ASSERT_TRUE(stepUntil([&] { return tray.localPosition().x > 8.44f; }, 3));
  const double firstCheck = w().gameTime();
  ASSERT_TRUE(stepUntil([&] { return w().gameTime() > firstCheck + 2 + kFrame; }, 3));
  // The second check, a little later, sent it once more: it is still on its way.
  EXPECT_NE(newTray.localPosition(), (Vec3{8.34f, 0, 0}));
  play("wait 2\n");
  EXPECT_EQ(newTray.localPosition(), (Vec3{8.34f, 0, 0}));
  EXPECT_EQ(tray.localPosition(), (Vec3{15.55f, 0, 0}));
  // The new parts still go in as in the repair.
  play(steps()[10].script);
  EXPECT_EQ(object("Canvas/Caption").get<Text>()->text, "Lets Repair the Wire Connections");
}

}  // namespace
}  // namespace fb::test
