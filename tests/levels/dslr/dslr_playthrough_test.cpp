// The real DSLR scene, played by the scripted player with pointer events only: the whole repair
// from the first screw to the selection scene, and what the settings panel does to it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

struct DslrPlaythrough : LevelPlaythrough {
  void SetUp() override {
    boot(3, "repair.txt");
    ASSERT_GT(steps().size(), 10u) << "the repair script was not found";
  }
  bool storedWatchKey() { return stored("Smart Watch ") == 1; }
};

TEST_F(DslrPlaythrough, RepairFromTheFirstScrewToTheSelectionScene) {
  const std::vector<std::pair<std::string, Sounds>> expected{
      {"boot", {}},
      {"screws", {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}},
      {"cover", {"Back Swipe"}},
      {"broken parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"wires", {"AnyThing Place", "AnyThing Place"}},
      {"buffing", {"Task Complete", "Back Swipe", "Back Swipe"}},
      {"soldering", {"Task Complete", "Back Swipe", "Back Swipe"}},
      {"screws back", {"Back Swipe", "Back Swipe", "Back Swipe", "Back Swipe", "Task Complete"}},
      {"front", {"Nails Swipe"}},
      {"lens", {"Back Swipe", "Back Swipe", "Back Swipe"}},
      {"photo", {"Nails Swipe", "Nails Swipe", "Back Swipe", "Task Complete"}},
  };
  ASSERT_EQ(steps().size(), expected.size());
  size_t photoFrom = 0;
  for (size_t i = 0; i < steps().size(); ++i) {
    ASSERT_EQ(steps()[i].name, expected[i].first);
    if (steps()[i].name == "photo") photoFrom = logSize();
    EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
    if (steps()[i].name == "new parts") {
      EXPECT_EQ(object("Canvas/Caption").get<Text>()->text, "Lets Repair the Wire Connections");
    }
  }
  expectNoWarnings();

  // The camera swings for 5 s, then half a second passes before the key is stored.
  const double pressed = timeOf(LogKind::Sound, "Back Swipe", photoFrom);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", photoFrom) - pressed, 5.0, kFrame);
  EXPECT_NEAR(timeOf(LogKind::Store, "Smart Watch =1") - pressed, 5.5, kFrame);
  EXPECT_TRUE(storedWatchKey());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Settings/Settings Button").activeInHierarchy());

  // The smart watch can be chosen now; the mobile is still locked.
  expectSelectionAfterNext("DSLRManager.nextBtn", {{"Smart Watch ", true}, {"Mobile", false}});
}

TEST_F(DslrPlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpen) {
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a screw lands on the panel; the handlers, called as the buttons call them, do
  // nothing either.
  EXPECT_TRUE(play("tap DSLRManager.Nuts[0]\nwait 1\n").empty());
  const ObjectRef manager = w().findPath("DSLR Manager");
  const size_t from = logSize();
  w().sendMessage(manager, "NutMoved", 1);
  for (const char* handler : {"SwitchToFront", "SwitchToTakePhoto", "CameraButton", "Next"})
    w().sendMessage(manager, handler);
  play("wait 1\n");
  EXPECT_TRUE(soundsSince(from).empty());
  EXPECT_TRUE(object("Camera Inside/Cover Screw 1").get<Collider>()->enabled());
  EXPECT_TRUE(object("Camera Inside/Cover Screw 2").get<Collider>()->enabled());
  EXPECT_TRUE(object("Photo View/Shutter Button").activeSelf());
  EXPECT_EQ(w().activeScene(), 3);

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), std::vector<std::string>{"Click"});
  EXPECT_EQ(play("tap DSLRManager.Nuts[0]\n"), std::vector<std::string>{"Nails Swipe"});
}

TEST_F(DslrPlaythrough, ThePanelOpenMidStepDelaysTheStepByTheTimeItStayedOpen) {
  playStepsBefore("photo");
  play("tap DSLRManager.TakePhotoSwitch\ntap DSLRManager.cameraBtn\n");
  const double pressedReal = w().realTime();
  const double pressedGame = w().gameTime();
  play("wait 2\ntap \"Settings/Settings Button\"\n");
  const double openedReal = w().realTime();
  play("wait 3\ntap \"Settings/Panel/Card/Close Button\"\n");
  const double openFor = w().realTime() - openedReal;
  ASSERT_GT(openFor, 3.0);
  while (!storedWatchKey() && w().realTime() < pressedReal + 20) player().step();
  ASSERT_TRUE(storedWatchKey());
  EXPECT_NEAR(w().realTime() - pressedReal, 5.5 + openFor, 2 * kFrame);
  // In game time, which stood still while the panel was open, nothing moved.
  EXPECT_NEAR(timeOf(LogKind::Store, "Smart Watch =1") - pressedGame, 5.5, 2 * kFrame);
}

TEST_F(DslrPlaythrough, TwoBrokenPartsPlacedWithinASecondAndAHalfChangeTheTraysTwice) {
  playStepsBefore("broken parts");
  play(
      "press DSLRManager.BrokenParts[0]\nwait 1\nmoveto DSLRManager.BrokenParts[0].myMainObj\n"
      "wait 0.1\nrelease\nwait 1.6\n");
  const size_t from = logSize();
  play("deliver DSLRManager.BrokenParts[1]\ndeliver DSLRManager.BrokenParts[2]\n");
  const double lastPlaced = w().gameTime();
  while (timeOf(LogKind::Sound, "Task Complete", from) < 0 && w().gameTime() < lastPlaced + 3)
    player().step();
  const double firstChange = timeOf(LogKind::Sound, "Task Complete", from);
  ASSERT_GT(firstChange, 0);
  // The first change's new-parts tray has arrived; the second change sent it once more.
  while (w().gameTime() < firstChange + 2 + kFrame / 2) player().step();
  GameObject& newTray = object("New Parts Tray");
  EXPECT_NE(newTray.localPosition(), (Vec3{6.7f, 0, 0}));
  const std::vector<std::string> sounds = [&] {
    play("wait 3\n");
    return soundsSince(from);
  }();
  EXPECT_EQ(sounds, (std::vector<std::string>{"AnyThing Place", "AnyThing Place", "Task Complete",
                                              "Task Complete"}));
  EXPECT_EQ(newTray.localPosition(), (Vec3{6.7f, 0, 0}));
  EXPECT_EQ(object("Camera Inside/Parts Tray").localPosition(), (Vec3{15.55f, 0, 0}));
}

}  // namespace
}  // namespace fb::test
