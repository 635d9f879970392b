// The real laptop scene, played by the scripted player with pointer events only: both endings
// from the closed lid to the selection scene, and what the settings panel does to the level.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

#include "apps/sim/references.h"
#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

constexpr int kLaptopScene = 6;

using Steps = std::vector<std::pair<std::string, Sounds>>;

// The steps both endings share, up to the greasing.
Steps repairUpToTheGrease() {
  const Sounds swipes6(6, "Nails Swipe");
  Sounds screwsOut = swipes6;
  screwsOut.push_back("Task Complete");
  return {
      {"boot", {}},
      {"open", {"Nails Swipe", "Task Complete"}},
      {"broken keys", {"Task Complete", "Back Swipe"}},
      {"new keys",
       {"AnyThing Place", "AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"turn over", {"Nails Swipe", "Task Complete"}},
      {"old battery", {"Back Swipe", "Back Swipe"}},
      {"new battery", {"Back Swipe"}},
      {"cover screws", screwsOut},
      {"cover", {}},
      {"broken parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"wires", {"AnyThing Place", "AnyThing Place", "Back Swipe"}},
      // Each spot is rubbed with a press of its own; the buffer glides home between them.
      {"buffing",
       {"Hold Releasing", "Hold Releasing", "Task Complete", "Back Swipe", "Back Swipe"}},
      {"rust", {"Hold Releasing", "Hold Releasing", "Task Complete", "Back Swipe"}},
      {"old drive", {"AnyThing Place", "Back Swipe"}},
      {"new drive", {}},
      {"old plate", {}},
      {"new plate", {"AnyThing Place"}},
      {"grease", {}},
      {"inject", {"Nails Swipe", "Back Swipe", "Back Swipe", "Back Swipe"}},
  };
}

struct LaptopPlaythrough : LevelPlaythrough {
  bool consoleUnlocked() { return stored("Game Console ") == 4; }
  // Plays every step, checking its sounds; `during` runs before each step is played.
  void playChecked(const Steps& expected,
                   const std::function<void(const std::string&)>& during = nullptr) {
    ASSERT_EQ(steps().size(), expected.size()) << "steps in the script against steps expected";
    for (size_t i = 0; i < steps().size(); ++i) {
      ASSERT_EQ(steps()[i].name, expected[i].first);
      if (during) during(steps()[i].name);
      EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
    }
  }
  size_t wiresDrawn() { return w().findByTag("Thread").size(); }
};

TEST_F(LaptopPlaythrough, RepairWithTheScrewsBackInToTheSelectionScene) {
  boot(kLaptopScene, "screws.txt");
  Steps expected = repairUpToTheGrease();
  Sounds screwsBack(6, "Back Swipe");
  screwsBack.insert(screwsBack.end(), {"Task Complete", "Task Complete"});
  expected.push_back({"screws back", screwsBack});
  size_t screwsFrom = 0;
  playChecked(expected, [&](const std::string& step) {
    if (step == "screws back") {
      EXPECT_FALSE(consoleUnlocked()) << "stored before the screws are back in";
      EXPECT_FALSE(object("Next Button").activeInHierarchy());
      screwsFrom = logSize();
    }
    if (step == "wires") {
      EXPECT_EQ(object("Canvas/Caption").get<Text>()->text, "Lets Repair the Wire Connections");
      EXPECT_EQ(wiresDrawn(), 2u);
    }
  });
  expectNoWarnings();

  // The last screw is in; its check completes a step 1.5 s later, the tray slides out, and half
  // a second after that the next button shows and the key is stored.
  const std::vector<std::string> sounds = soundsSince(screwsFrom);
  double lastScrew = -1;
  const auto& entries = w().log().entries();
  for (size_t i = screwsFrom; i < entries.size(); ++i)
    if (entries[i].kind == LogKind::Sound && entries[i].text == "Back Swipe")
      lastScrew = entries[i].time;
  EXPECT_NEAR(timeOf(LogKind::Store, "Game Console =4") - lastScrew, 3.0, 2 * kFrame);
  EXPECT_TRUE(consoleUnlocked());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_EQ(w().log().lines(LogKind::Game).front(), "Key Remover");

  // The game console can be chosen now; the headphones are still locked.
  expectSelectionAfterNext("LAPTOPManager.nextBtn",
                           {{"Game Console ", true}, {"HeadPhone", false}});
}

TEST_F(LaptopPlaythrough, RepairByTheFrontCameraAndItsPhotoToTheSelectionScene) {
  boot(kLaptopScene, "front.txt");
  Steps expected = repairUpToTheGrease();
  expected.push_back({"front", {"Nails Swipe"}});
  expected.push_back({"photo", {"Nails Swipe", "Task Complete", "Nails Swipe", "Back Swipe"}});
  size_t frontFrom = 0, photoFrom = 0;
  playChecked(expected, [&](const std::string& step) {
    if (step == "front") {
      EXPECT_EQ(wiresDrawn(), 2u);
      frontFrom = logSize();
    }
    if (step == "photo") {
      // The wires went with the switch, and the front camera is in.
      EXPECT_EQ(wiresDrawn(), 0u);
      EXPECT_EQ(lines(LogKind::Game, frontFrom),
                (std::vector<std::string>{"Red Wire Holder", "Blue Wire Holder"}));
      EXPECT_EQ(object("Bottom View/Front View").localPosition(), (Vec3{0, 0, 0}));
      EXPECT_TRUE(object("Bottom View/Front View/Camera App Ring").activeSelf());
      EXPECT_FALSE(consoleUnlocked());
      photoFrom = logSize();
    }
  });
  expectNoWarnings();

  // The key is stored at the shutter's press, while the photo is still rising.
  const double shutter = timeOf(LogKind::Store, "Game Console =4", photoFrom);
  ASSERT_GT(shutter, 0);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Back Swipe", photoFrom) - shutter, 0, 2 * kFrame);
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Photo View/Shutter Button").activeSelf());
  EXPECT_FALSE(object("Background").activeSelf());
  EXPECT_EQ(object("Bottom View/Laptop Base/Screw Tray/Tray Screw 1").parent(),
            w().findPath("Bottom View/Laptop Base/Screw Tray"));  // no screw went back in

  expectSelectionAfterNext("LAPTOPManager.nextBtn",
                           {{"Game Console ", true}, {"HeadPhone", false}});
}

TEST_F(LaptopPlaythrough, TheFrontSwitchTakesNoTouchOnceTheLastScrewIsBackIn) {
  boot(kLaptopScene, "screws.txt");
  playStepsBefore("screws back");
  std::string screws;
  for (int i = 1; i <= 6; ++i)
    screws += "deliver \"Bottom View/Laptop Base/Screw Tray/Tray Screw " + std::to_string(i) +
              "\"\nwait 1.6\n";
  play(screws);
  // The screws ending is under way (its tray leaves within the next 2.5 s): the switch riding
  // on that tray must not start the front ending on top of it.
  const size_t from = logSize();
  const Sounds heard = play("tap \"Bottom View/Laptop Base/Screw Tray/Front Switch\"\nwait 4\n");
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "Nails Swipe"), 0) << "the switch answered";
  EXPECT_EQ(lines(LogKind::Store, from), std::vector<std::string>{"Game Console =4"});
  EXPECT_NE(object("Bottom View/Front View").localPosition(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
}

// One press of a tool carried over every open spot fades them all, though each tool names only
// the first spot as its own.
TEST_F(LaptopPlaythrough, OnePressOfEachToolOverAllItsSpotsFadesEveryOne) {
  boot(kLaptopScene, "front.txt");
  playStepsBefore("buffing");
  auto closed = [&](const char* field) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
      const std::string ref = "LAPTOPManager." + std::string(field) + "[" + std::to_string(i) + "]";
      n += !sim::resolveReference(w(), *sim::parseReference(ref, nullptr))
                .get<Collider>()
                ->enabled();
    }
    return n;
  };
  play("rub LAPTOPManager.buffer\nwait 2.2\n");
  EXPECT_EQ(closed("bufferGrunches"), 3);
  play("rub all RustRemover\nwait 1.2\n");
  EXPECT_EQ(closed("Rusts"), 3);
  EXPECT_EQ(err().find("did not fade"), std::string::npos) << err();
  expectNoWarnings();
}

TEST_F(LaptopPlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpen) {
  boot(kLaptopScene, "screws.txt");
  playStepsBefore("cover screws");
  play("tap LAPTOPManager.Nuts[0]\nwait 1.6\n");
  play("tap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a screw lands on the panel.
  EXPECT_TRUE(play("tap LAPTOPManager.Nuts[1]\nwait 1\n").empty());
  // The handlers, called as the buttons call them: only the swipe, for all but the lid.
  const ObjectRef manager = w().findPath("Laptop Manager");
  const size_t from = logSize();
  w().sendMessage(manager, "MainLaptop");
  w().sendMessage(manager, "NutMoved", 2);
  for (const char* handler : {"BatteryLid", "SwitchToFront", "SwitchToTakePhoto", "CameraButton",
                              "InjectionGreese", "Next"})
    w().sendMessage(manager, handler);
  play("wait 2\n");
  EXPECT_EQ(soundsSince(from), Sounds(7, "Nails Swipe"));
  EXPECT_EQ(w().activeScene(), kLaptopScene);
  EXPECT_FALSE(consoleUnlocked());
  EXPECT_TRUE(object("Photo View/Shutter Button").activeSelf());
  EXPECT_TRUE(object("Bottom View/Laptop Base/Screw Tray/Front Switch").get<Collider>()->enabled());
  GameObject& locked = object("Bottom View/Laptop Base/Cover Screws/Cover Screw 3");
  EXPECT_FALSE(locked.get<Collider>()->enabled());  // switched off before the lock was tested
  EXPECT_EQ(locked.get<Sprite>()->alpha(), 1.0f);
  EXPECT_TRUE(
      object("Bottom View/Laptop Base/Cover Screws/Cover Screw 2").get<Collider>()->enabled());

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), Sounds{"Click"});
  EXPECT_EQ(play("tap LAPTOPManager.Nuts[1]\nwait 1.6\n"), Sounds{"Nails Swipe"});
  // The third screw was spent under the lock: the six are never all out.
  play(
      "tap LAPTOPManager.Nuts[3]\ntap LAPTOPManager.Nuts[4]\ntap LAPTOPManager.Nuts[5]\nwait "
      "1.6\n");
  EXPECT_FALSE(object("Bottom View/Laptop Base/Bottom Cover").get<Collider>()->enabled());
}

}  // namespace
}  // namespace fb::test
