// The real drone camera scene, played by the scripted player with pointer events only: both ways
// through the level from the first nut to the selection scene, and what the settings panel and
// the flying view do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/drop_target.h"
#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

const Sounds kSwipes{"Back Swipe"};

// The steps both ways share, up to the protector.
std::vector<std::pair<std::string, Sounds>> firstSteps() {
  return {
      {"boot", {}},
      {"nuts", {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}},
      {"cover", {"Back Swipe"}},
      // The fourth old part's own swipe, then the first new part's slide once per place.
      {"old parts", Sounds(8, "Back Swipe")},
      // Each new part sounds as it arrives; each placement but the last slides the next one in.
      {"new parts",
       {"Back Swipe", "AnyThing Place", "Back Swipe", "AnyThing Place", "Back Swipe",
        "AnyThing Place", "AnyThing Place"}},
      {"front switch", {}},
      {"protector", {"Back Swipe", "Back Swipe"}},
  };
}

// Every store write the level made: the boot's first-start flags only.
void expectNothingStoredButTheFirstStartFlags(const std::vector<std::string>& writes) {
  for (const std::string& w : writes) EXPECT_TRUE(w == "AdsPopUp=1" || w == "ConsentSet=1") << w;
}

struct DronePlaythrough : LevelPlaythrough {
  float propellerTurn() { return object("Flying Drone/Propellers/Propeller 1").localRotation(); }
  // The handler calls its button makes, as the scene's sprite buttons make them.
  void sendAsButton(const char* method, int32_t argument = -1) {
    const ObjectRef manager = w().findPath("Drone Manager");
    if (argument < 0)
      w().sendMessage(manager, method);
    else
      w().sendMessage(manager, method, argument);
  }
};

TEST_F(DronePlaythrough, TakeOffFromTheFirstNutToTheSelectionScene) {
  boot(9, "takeoff.txt");
  auto expected = firstSteps();
  expected.insert(expected.end(),
                  {{"rust", {"Hold Releasing", "Hold Releasing", "Back Swipe"}},
                   {"scratches", {}},  // the buffer leaves and the lens comes in without a sound
                   {"lens", {"Back Swipe"}},
                   {"buttons",
                    {"Nails Swipe", "Task Complete", "Nails Swipe", "Nails Swipe", "Nails Swipe",
                     "Nails Swipe", "Task Complete"}},
                   {"take-off", {"Nails Swipe", "Task Complete", "Nails Swipe", "Task Complete"}}});
  size_t takeOffFrom = 0;
  ASSERT_EQ(steps().size(), expected.size());
  for (size_t i = 0; i < steps().size(); ++i) {
    ASSERT_EQ(steps()[i].name, expected[i].first);
    if (steps()[i].name == "take-off") {
      takeOffFrom = logSize();
      EXPECT_EQ(propellerTurn(), 0.0f);  // still while the flying view is hidden
    }
    EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
  }
  expectNoWarnings();
  const auto taken = lines(LogKind::Game);
  for (const char* name : {"Back Cover", "Old Speed Controller", "Old Motion Sensor",
                           "Old GPS Module", "Old Capacitors"})
    EXPECT_NE(std::find(taken.begin(), taken.end(), name), taken.end()) << name;

  // The flying view opens with its swipe and completion; the drone lifts off a second later
  // (DroneFly's own swipe) and the next button follows half a second after it arrives.
  const double opened = timeOf(LogKind::Sound, "Nails Swipe", takeOffFrom);
  std::vector<double> swipes, completions;
  const auto& entries = w().log().entries();
  for (size_t i = takeOffFrom; i < entries.size(); ++i) {
    if (entries[i].kind != LogKind::Sound) continue;
    if (entries[i].text == "Nails Swipe") swipes.push_back(entries[i].time - opened);
    if (entries[i].text == "Task Complete") completions.push_back(entries[i].time - opened);
  }
  ASSERT_EQ(swipes.size(), 2u);
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_NEAR(swipes[1], 1.0, kFrame);
  EXPECT_NEAR(completions[1], 2.5, 2 * kFrame);
  EXPECT_EQ(object("Flying Drone").localPosition(), (Vec3{0, 2.23f, 0}));
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Drone Buttons").activeSelf());
  EXPECT_NE(propellerTurn(), 0.0f);

  // The last gadget unlocks nothing: the selection shows what the store held before.
  expectNothingStoredButTheFirstStartFlags(lines(LogKind::Store));
  EXPECT_EQ(stored("Drone Camera"), 0);
  expectSelectionAfterNext(
      "DroneManager.nextBtn",
      {{"Smart Watch ", false}, {"HeadPhone", false}, {"Drone Camera", false}});
}

TEST_F(DronePlaythrough, FourNewNutsAfterGreasingEndTheLevelWithoutTheTakeOff) {
  boot(9, "new_nuts.txt");
  auto expected = firstSteps();
  expected.insert(
      expected.end(),
      {// The gun leaves with its completion 3 s after the press, then the lens comes.
       {"grease", {"Nails Swipe", "Task Complete", "Back Swipe"}},
       {"lens", {"Back Swipe"}},
       {"new nuts",
        {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}}});
  size_t greaseFrom = 0;
  ASSERT_EQ(steps().size(), expected.size());
  for (size_t i = 0; i < steps().size(); ++i) {
    ASSERT_EQ(steps()[i].name, expected[i].first);
    if (steps()[i].name == "grease") greaseFrom = logSize();
    if (steps()[i].name == "lens") {
      // Greasing brought the lens to its spot and opened its place.
      EXPECT_EQ(object("Drone On The Bench/Gimbal Camera/New Lens").worldPosition(),
                (Vec3{6.97f, 2.12f, 0}));
      EXPECT_TRUE(object("Drone On The Bench/Gimbal Camera/Lens Mount").get<Collider>()->enabled());
    }
    EXPECT_EQ(play(steps()[i].script), expected[i].second) << "step " << steps()[i].name;
  }
  expectNoWarnings();
  const double pressed = timeOf(LogKind::Sound, "Nails Swipe", greaseFrom);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", greaseFrom) - pressed, 3.0, 2 * kFrame);
  EXPECT_EQ(object("Drone On The Bench/Gimbal Camera/Injector/Grease Gun").worldPosition(),
            (Vec3{19.3f, -2.7f, 0}));
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Flying Drone").activeSelf());  // the drone never left the bench
  expectNothingStoredButTheFirstStartFlags(lines(LogKind::Store));
  expectSelectionAfterNext("DroneManager.nextBtn",
                           {{"Smart Watch ", false}, {"Drone Camera", false}});
}

TEST_F(DronePlaythrough, HandlersOnlyPlayTheirSoundWhileTheSettingsPanelIsOpen) {
  boot(9);
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a nut lands on the panel.
  EXPECT_TRUE(play("tap DroneManager.Nuts[0]\nwait 1\n").empty());
  struct Call {
    const char* method;
    int32_t argument;
    Sounds sounds;
  };
  const std::vector<Call> calls{
      {"NutMoved", 1, {"Nails Swipe"}},
      {"NewNutMoved", 0, {"Nails Swipe"}},
      {"OutSidePressedButtons", 2, {"Nails Swipe"}},
      {"SwitchToButtons", -1, {"Nails Swipe"}},
      {"SwitchToBack", -1, {"Nails Swipe", "Task Complete"}},
      {"DroneFly", -1, {"Nails Swipe"}},
      {"InjectionGreese", -1, {"Nails Swipe"}},
      {"Next", -1, {"Nails Swipe"}},
  };
  for (const Call& c : calls) {
    const size_t from = logSize();
    sendAsButton(c.method, c.argument);
    play("wait 0.2\n");
    EXPECT_EQ(soundsSince(from), c.sounds) << c.method;
  }
  play("wait 1\n");
  EXPECT_EQ(object("Drone On The Bench/Back Cover/Nut 2").localPosition().y, 1.3f);
  EXPECT_TRUE(object("Drone On The Bench").activeSelf());
  EXPECT_FALSE(object("Drone Buttons").activeSelf());
  EXPECT_FALSE(object("Flying Drone").activeSelf());
  EXPECT_FALSE(object("Drone Buttons/Camera Pressed").activeSelf());
  EXPECT_TRUE(object("Drone On The Bench/Gimbal Camera/Injector/Injector Arrow").activeSelf());
  EXPECT_EQ(w().activeScene(), 9);

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), Sounds{"Click"});
  EXPECT_EQ(play("tap DroneManager.Nuts[0]\nwait 0.6\n"), Sounds{"Nails Swipe"});
  EXPECT_FLOAT_EQ(object("Drone On The Bench/Back Cover/Nut 1").localPosition().y, 0.5f);
}

TEST_F(DronePlaythrough, PropellersTurnOnlyInTheFlyingViewAndEvenWhileThePanelStopsTime) {
  boot(9, "takeoff.txt");
  playStepsBefore("take-off");
  play("wait 1\n");
  EXPECT_EQ(propellerTurn(), 0.0f);
  play("tap DroneManager.switchtoBackCOll\n");
  const float atOpen = propellerTurn();
  play("frames 10\n");
  EXPECT_FLOAT_EQ(propellerTurn() - atOpen, 10 * 23.0f);
  // The panel stops game time: the take-off waits, the propellers do not.
  play("tap \"Settings/Settings Button\"\n");
  const float atPanel = propellerTurn();
  const Vec3 parked = object("Flying Drone").localPosition();
  play("wait 2\n");
  EXPECT_GT(propellerTurn() - atPanel, 100 * 23.0f);
  EXPECT_EQ(object("Flying Drone").localPosition(), parked);
  play("tap \"Settings/Panel/Card/Close Button\"\nwait 2.6\n");
  EXPECT_EQ(object("Flying Drone").localPosition(), (Vec3{0, 2.23f, 0}));
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
}

TEST_F(DronePlaythrough, AToolHeldOverThePlacesWithoutAPictureFadesNothingThere) {
  boot(9, "takeoff.txt");
  playStepsBefore("protector");
  // The rust remover, held a long while over the protector's place, the lens mount and the bin:
  // spots a held tool fades whatever its kind, but these have no picture to fade.
  const std::string remover = "\"Drone On The Bench/Right Rail/New Tray/Rust Remover\"";
  play("press " + remover + "\nmoveto \"Drone On The Bench/Cover Bin\"\nwait 2\n" +
       "moveto \"Drone On The Bench/Protector Place\"\nwait 2\n" +
       "moveto DroneManager.newLensCOll\nwait 2\nrelease\nwait 0.6\n");
  EXPECT_TRUE(object("Drone On The Bench/Protector Place").get<Collider>()->enabled());
  EXPECT_TRUE(object("Drone On The Bench/Cover Bin").get<Collider>()->enabled());
  for (const char* rust : {"Rust Patch 1", "Rust Patch 2", "Rust Patch 3"})
    EXPECT_EQ(object(std::string("Drone On The Bench/Rust Patches/") + rust)
                  .get<DropTarget>()
                  ->completedTask,
              0);
  // The rest of the repair goes on as before.
  for (const PlaythroughStep& s : steps())
    if (s.name == "protector" || s.name == "rust" || s.name == "scratches" || s.name == "lens")
      play(s.script);
  EXPECT_TRUE(object("Drone On The Bench/Switch To Buttons").get<Collider>()->enabled());
  expectNoWarnings();
}

}  // namespace
}  // namespace fb::test
