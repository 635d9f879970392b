// The real headphone scene, played by the scripted player with pointer events only: both ways
// to the end (the new parts, the four new screws), what the settings panel does to the level,
// and the two new pads placed close together.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/sim/references.h"
#include "core/draggable_item.h"
#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

const char* const kKeyStored = "Drone Camera=6";

struct HeadphonePlaythrough : LevelPlaythrough {
  bool storedDroneKey() { return stored("Drone Camera") == 6; }
  int storeWrites(const std::string& entry) {
    int n = 0;
    for (const std::string& line : lines(LogKind::Store))
      if (line == entry) ++n;
    return n;
  }
  double lastTimeOf(LogKind kind, const std::string& text) {
    double t = -1;
    for (const LogEntry& e : game().world().log().entries())
      if (e.kind == kind && e.text == text) t = e.time;
    return t;
  }
};

struct ByTheNewParts : HeadphonePlaythrough {
  void SetUp() override {
    boot(8, "speaker.txt");
    ASSERT_EQ(steps().size(), 7u) << "the speaker script was not found";
  }
};

struct ByTheNewScrews : HeadphonePlaythrough {
  void SetUp() override {
    boot(8, "screws.txt");
    ASSERT_EQ(steps().size(), 6u) << "the screws script was not found";
  }
};

TEST_F(ByTheNewParts, PadsSpeakerGreaseAndNewPadsToTheSelectionScene) {
  playAllSteps({
      {"boot", {}},
      {"pads", {"Back Swipe", "Task Complete", "Back Swipe"}},
      {"key remover", {"Back Swipe", "Back Swipe"}},
      {"grease gun", {}},
      {"grease", {"Nails Swipe", "Back Swipe", "Task Complete"}},
      {"new speaker", {"AnyThing Place", "Back Swipe"}},
      {"new pads",
       {"AnyThing Place", "AnyThing Place", "Task Complete", "Back Swipe", "Task Complete"}},
  });
  expectNoWarnings();

  // The tray leaves over a second; half a second after it is out the key is stored, with the
  // last completion sound.
  const double trayLeaves = lastTimeOf(LogKind::Sound, "Back Swipe");
  EXPECT_NEAR(timeOf(LogKind::Store, kKeyStored) - trayLeaves, 1.5, 2 * kFrame);
  EXPECT_NEAR(lastTimeOf(LogKind::Sound, "Task Complete"), timeOf(LogKind::Store, kKeyStored),
              kFrame);
  EXPECT_TRUE(storedDroneKey());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Settings/Settings Button").activeInHierarchy());
  // The new pads now belong to the speaker unit.
  EXPECT_EQ(object("Inside View/Speaker Seat").children().size(), 2u);

  play("wait 2\n");
  EXPECT_FALSE(object("Settings/Settings Button").activeInHierarchy());
  expectSelectionAfterNext("HeadPhoneManager.nextBtn", {{"Drone Camera", true}});
}

TEST_F(ByTheNewScrews, ScrewsButtonsAndNewScrewsToTheSelectionScene) {
  const Sounds swipe4 = {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe"};
  auto withComplete = [](Sounds s) {
    s.push_back("Task Complete");
    return s;
  };
  playAllSteps({
      {"boot", {}},
      {"screws", withComplete(swipe4)},
      {"dial", {"Nails Swipe", "Task Complete"}},
      {"buttons", withComplete(swipe4)},
      {"back", {"Nails Swipe", "Task Complete"}},
      {"new screws", withComplete(swipe4)},
  });
  expectNoWarnings();

  // The fourth new screw is in when the last completion sound plays; the key follows half a
  // second later, silently.
  const double lastScrewIn = lastTimeOf(LogKind::Sound, "Task Complete");
  EXPECT_NEAR(timeOf(LogKind::Store, kKeyStored) - lastScrewIn, 0.5, kFrame);
  EXPECT_TRUE(storedDroneKey());
  EXPECT_EQ(storeWrites(kKeyStored), 1);
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_TRUE(object("Back View").activeInHierarchy());
  EXPECT_FALSE(object("Inside View").activeSelf());
  expectSelectionAfterNext("HeadPhoneManager.nextBtn", {{"Drone Camera", true}});
}

TEST_F(ByTheNewScrews, HandlersOnlySwipeWhileTheSettingsPanelIsOpenAndWorkAfterItCloses) {
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a screw or on a pad lands on the panel.
  EXPECT_TRUE(play("tap HeadPhoneManager.Nuts[0]\npress \"Inside View/Left Pad\"\nrelease\n"
                   "wait 1\n")
                  .empty());
  // Called as the buttons call them, each handler plays its swipe and changes nothing.
  const ObjectRef manager = w().findPath("Headphone Manager");
  const size_t from = logSize();
  for (const char* handler : {"SwitchToButtons", "SwitchToBack", "InjectionGreese", "Next"})
    w().sendMessage(manager, handler);
  w().sendMessage(manager, "OutSidePressedButtons", 0);
  play("wait 4\n");
  EXPECT_EQ(soundsSince(from), Sounds(5, "Nails Swipe"));
  EXPECT_TRUE(object("Inside View").activeSelf());
  EXPECT_FALSE(object("Controls View").activeSelf());
  EXPECT_FALSE(object("Back View").activeSelf());
  EXPECT_FALSE(object("Controls View/New Button 1").activeSelf());
  EXPECT_EQ(object("Inside View/Grease").localScale().x, 0.0f);  // not grown
  EXPECT_EQ(w().activeScene(), 8);
  EXPECT_TRUE(object("Inside View/Cup Screws/Cup Screw 1").get<Collider>()->enabled());

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), Sounds{"Click"});
  EXPECT_EQ(play("tap HeadPhoneManager.Nuts[0]\nwait 0.6\n"), Sounds{"Nails Swipe"});
  EXPECT_FALSE(object("Inside View/Cup Screws/Cup Screw 1").get<Collider>()->enabled());
}

TEST_F(ByTheNewParts, TheGreaseGrowsInGameTimeAndStandsStillWhileThePanelIsOpen) {
  playStepsBefore("grease");
  GameObject& grease = object("Inside View/Grease");
  const size_t from = logSize();
  play("tap HeadPhoneManager.inject\n");
  const double tapped = w().gameTime();
  play("wait 1\n");
  const float grown = grease.localScale().x;
  EXPECT_GT(grown, 0.05f);
  EXPECT_LT(grown, 1.0f);

  play("tap \"Settings/Settings Button\"\n");
  const float whileOpen = grease.localScale().x;
  play("wait 4\n");
  EXPECT_EQ(grease.localScale().x, whileOpen);
  EXPECT_LT(grease.localScale().x, 1.0f);
  EXPECT_EQ(timeOf(LogKind::Sound, "Task Complete", from), -1);  // the gun has not left
  play("tap \"Settings/Panel/Card/Close Button\"\n");

  // In game time the injection keeps its 3 s, 1 s and 1 s.
  ASSERT_TRUE(stepUntil(
      [&] { return object("Inside View/Speaker Place").get<Collider>()->enabled(); }, 10));
  EXPECT_NEAR(w().gameTime() - tapped, 5.0, 3 * kFrame);
  EXPECT_EQ(grease.localScale().x, 1.0f);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", from) - tapped, 3.0, 2 * kFrame);
}

// A second push of the plunger near the end of the 3 s injection runs the grease's ending once
// more; by then the player has seated the new speaker, and it must stay in the headphones.
TEST_F(ByTheNewParts, ASecondPushOfThePlungerLeavesTheSeatedSpeakerInPlace) {
  playStepsBefore("grease");
  play("tap HeadPhoneManager.inject\nwait 2.9\ntap HeadPhoneManager.inject\nwait 2.4\n");
  play("drag HeadPhoneManager.newLens to HeadPhoneManager.newLensCOll\n");
  GameObject& speaker =
      sim::resolveReference(w(), *sim::parseReference("HeadPhoneManager.newLens", nullptr));
  ASSERT_EQ(speaker.get<DraggableItem>(), nullptr) << "the speaker was not seated";
  play("wait 4\n");  // the second injection's ending is over
  const Vec3 place = object("Inside View/Speaker Place").worldPosition();
  EXPECT_NEAR(speaker.worldPosition().x, place.x, 1e-3f);
  EXPECT_NEAR(speaker.worldPosition().y, place.y, 1e-3f);
}

TEST_F(ByTheNewParts, TheBinTakesTwoPadsBeforeTheKeyRemoverComes) {
  playStepsBefore("pads");
  GameObject& keyRemover = object("Inside View/Key Remover");
  const Vec3 away = keyRemover.worldPosition();
  EXPECT_EQ(play("drag \"Inside View/Right Pad\" to \"Inside View/Pad Bin\"\nwait 1.5\n"),
            Sounds{"Back Swipe"});
  EXPECT_EQ(keyRemover.worldPosition(), away);
  // The pad went on out of sight, and the bin is still open for the next one.
  EXPECT_GT(object("Inside View/Right Pad").worldPosition().x - 1.65f, 8.85f);
  EXPECT_TRUE(object("Inside View/Pad Bin").get<Collider>()->enabled());

  EXPECT_EQ(play("drag \"Inside View/Left Pad\" to \"Inside View/Pad Bin\"\nwait 1.2\n"),
            (Sounds{"Task Complete", "Back Swipe"}));
  EXPECT_EQ(keyRemover.worldPosition(), (Vec3{6.85f, -2.43f, 0}));
  EXPECT_TRUE(object("Inside View/Pad Bin").get<Collider>()->enabled());
}

TEST_F(ByTheNewParts, TwoNewPadsPlacedCloseTogetherEndTheLevelTwiceWithTheSameKey) {
  playStepsBefore("new pads");
  const size_t from = logSize();
  play(
      "deliver \"Inside View/Parts Tray/New Right Pad\"\n"
      "deliver \"Inside View/Parts Tray/New Left Pad\"\n");
  ASSERT_TRUE(stepUntil([&] { return storeWrites(kKeyStored) == 2; }, 6));
  play("wait 1\n");
  // Each check finds the group complete: the tray is sent out twice, the level ends twice.
  EXPECT_EQ(soundsSince(from),
            (Sounds{"AnyThing Place", "AnyThing Place", "Task Complete", "Back Swipe",
                    "Task Complete", "Back Swipe", "Task Complete", "Task Complete"}));
  EXPECT_TRUE(storedDroneKey());
  EXPECT_FALSE(object("Settings/Settings Button").activeInHierarchy());
  EXPECT_EQ(object("Inside View/Parts Tray").localPosition(), (Vec3{20.53f, 0, 0}));
}

}  // namespace
}  // namespace fb::test
