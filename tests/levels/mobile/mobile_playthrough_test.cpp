// The real mobile scene, played by the scripted player with pointer events only: the whole
// repair from the cracked film to the selection scene, and what the settings panel does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

struct MobilePlaythrough : LevelPlaythrough {
  void SetUp() override {
    boot(5, "repair.txt");
    ASSERT_GT(steps().size(), 8u) << "the repair script was not found";
  }
  bool storedLaptopKey() { return stored("Laptop") == 3; }
};

TEST_F(MobilePlaythrough, RepairFromTheCrackedFilmToTheSelectionScene) {
  const std::vector<std::pair<std::string, Sounds>> expected{
      {"boot", {}},
      {"old film", {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Back Swipe", "Task Complete"}},
      {"new film", {"Back Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}},
      {"display", {"Nails Swipe", "Back Swipe"}},
      {"broken parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"old battery", {"Back Swipe"}},
      {"new battery", {}},
      {"photo", {"Nails Swipe", "Task Complete"}},
  };
  ASSERT_EQ(steps().size(), expected.size());
  size_t batteryFrom = 0, photoFrom = 0;
  for (size_t i = 0; i < steps().size(); ++i) {
    ASSERT_EQ(steps()[i].name, expected[i].first);
    if (steps()[i].name == "old battery") batteryFrom = logSize();
    if (steps()[i].name == "photo") {
      photoFrom = logSize();
      // The back side has closed the phone and the photo switch waits under the ring.
      EXPECT_TRUE(object("Hints/Ring Hint").activeSelf());
      EXPECT_EQ(object("Display Removal View/Opened Phone/Back Side").localPosition(),
                (Vec3{0.01f, 0, 0}));
    }
    EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
    if (steps()[i].name == "old battery") {
      // Taking the old battery out brought the new one in, up by the settings button.
      EXPECT_EQ(object("Display Removal View/Opened Phone/New Battery").worldPosition(),
                (Vec3{6.45f, 3.66f, 0}));
      EXPECT_LT(object("Display Removal View/Opened Phone/Old Battery").worldPosition().x, -10);
    }
  }
  expectNoWarnings();

  // Both battery reactions name the new display; every collider a spot takes in is named.
  const std::vector<std::string> logged = lines(LogKind::Game, batteryFrom);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "new display"), 2);
  const std::vector<std::string> all = lines(LogKind::Game);
  for (const char* entering :
       {"drag script New Film", "drag script Display", "drag script Broken Chip",
        "drag script New Port", "drag script Old Battery", "drag script New Battery"})
    EXPECT_NE(std::find(all.begin(), all.end(), entering), all.end()) << entering;

  // The phone rises for 5 s, then half a second passes before the key is stored.
  const double pressed = timeOf(LogKind::Sound, "Nails Swipe", photoFrom);
  EXPECT_NEAR(timeOf(LogKind::Store, "Laptop=3") - pressed, 5.5, kFrame);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", photoFrom) - pressed, 5.5, kFrame);
  EXPECT_TRUE(storedLaptopKey());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_EQ(object("Photo View/Photo Phone").localPosition(), (Vec3{0, -1.63f, 0}));

  // The laptop can be chosen now; the game console is still locked.
  expectSelectionAfterNext("MOBILEManager.nextBtn", {{"Laptop", true}, {"Game Console ", false}});
}

TEST_F(MobilePlaythrough, TheKeyIsNotStoredBeforeThePhoneHasRisenAndWaited) {
  playStepsBefore("photo");
  const size_t from = logSize();
  play("tap MOBILEManager.SwitchPhoto\ntap MOBILEManager.cameraBtn\n");
  const double pressed = timeOf(LogKind::Sound, "Nails Swipe", from);
  ASSERT_GT(pressed, 0);
  // The camera button is gone: a second press reaches nothing.
  EXPECT_FALSE(object("Photo View/Shutter Button").activeSelf());
  ASSERT_TRUE(stepUntil([&] { return w().gameTime() >= pressed + 5.4; }, 6));
  EXPECT_FALSE(storedLaptopKey());
  EXPECT_FALSE(object("Next Button").activeInHierarchy());
  ASSERT_TRUE(stepUntil([&] { return storedLaptopKey(); }, 1));
  EXPECT_NEAR(w().gameTime() - pressed, 5.5, kFrame);
}

TEST_F(MobilePlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpen) {
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on the film does nothing, nor do the handlers called as the buttons call them.
  EXPECT_TRUE(play("tap MOBILEManager.Protectors[0]\nwait 1\n").empty());
  const ObjectRef manager = w().findPath("Mobile Manager");
  const size_t from = logSize();
  for (const char* handler :
       {"FullProtector", "FirstQuarterProtector", "HAlfProtector", "NewFirstProtector", "New2",
        "SwitchToDisplay", "SwitchToPhoto", "CameraButton", "Next"})
    w().sendMessage(manager, handler);
  play("wait 1\n");
  EXPECT_TRUE(soundsSince(from).empty());
  EXPECT_TRUE(object("Front View/Old Film").activeSelf());
  EXPECT_TRUE(object("Front View").activeSelf());
  EXPECT_FALSE(object("Photo View").activeSelf());
  EXPECT_EQ(object("Front View/New Film").worldPosition().x, 12.5f);
  EXPECT_EQ(w().activeScene(), 5);

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), Sounds{"Click"});
  EXPECT_EQ(play("tap MOBILEManager.Protectors[0]\n"), Sounds{"Nails Swipe"});
  EXPECT_TRUE(object("Front View/Old Film Quarter").activeSelf());
}

}  // namespace
}  // namespace fb::test
