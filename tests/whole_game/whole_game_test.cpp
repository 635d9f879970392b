// The whole game in one run, as a new player plays it: a first start (the policy panel, the
// menu, the selection), then every gadget in order, each opened on the selection by the key the
// one before stored and repaired by its own playthrough with pointer events only, back to the
// selection by its next button; one store all along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

struct Gadget {
  std::string button;  // on the selection scene
  int scene;
  std::string script;      // under tests/levels/
  std::string nextButton;  // the level's next button
  std::string key;         // what the level stores; "" for the last gadget
  int value;
};

const std::vector<Gadget> kGadgets = {
    {"DSLR", 3, "dslr/playthrough/repair.txt", "DSLRManager.nextBtn", "Smart Watch ", 1},
    {"Smart Watch ", 4, "watch/playthrough/through_display.txt", "WATCHManager.nextBtn", "Mobile",
     2},
    {"Mobile", 5, "mobile/playthrough/repair.txt", "MOBILEManager.nextBtn", "Laptop", 3},
    {"Laptop", 6, "laptop/playthrough/screws.txt", "LAPTOPManager.nextBtn", "Game Console ", 4},
    {"Game Console ", 7, "console/playthrough/repair.txt", "GameConsoleManager.nextBtn",
     "HeadPhone", 5},
    {"HeadPhone", 8, "headphone/playthrough/speaker.txt", "HeadPhoneManager.nextBtn",
     "Drone Camera", 6},
    {"Drone Camera", 9, "drone/playthrough/takeoff.txt", "DroneManager.nextBtn", "", 0},
};

struct WholeGame : LevelPlaythrough {
  // Can the gadget be chosen (the DSLR, always open, has no lock)?
  bool open(const std::string& button) {
    const GameObject* lock = w().findPath("Canvas/" + button + "/Lock").get();
    return object("Canvas/" + button).get<UIButton>()->interactable &&
           !(lock && lock->activeSelf());
  }
};

TEST_F(WholeGame, FromAFirstStartThroughEveryGadgetToTheDronesTakeOff) {
  bootWith(FB_LEVEL_TESTS, 0, "");
  EXPECT_TRUE(object("Canvas/Policy Panel").activeSelf()) << "a first start shows the policy";
  play("wait 2.2\ntap \"Canvas/Policy Panel/Policy Card/OK Button\"\ntap \"Play Button\"\n");
  ASSERT_TRUE(stepUntil([&] { return w().activeScene() == 2; }, 10)) << "no selection scene";
  play("wait 0.5\n");

  for (size_t i = 0; i < kGadgets.size(); ++i) {
    const Gadget& g = kGadgets[i];
    SCOPED_TRACE(g.button);
    ASSERT_TRUE(open(g.button)) << "the gadget is still locked";
    for (size_t later = i + 1; later < kGadgets.size(); ++later)
      EXPECT_FALSE(open(kGadgets[later].button)) << kGadgets[later].button << " opened early";
    play("tap \"Canvas/" + g.button + "\"\n");
    ASSERT_TRUE(stepUntil([&] { return w().activeScene() == g.scene; }, 10));
    std::string error;
    const std::vector<PlaythroughStep> steps =
        readPlaythrough(std::string(FB_LEVEL_TESTS) + "/" + g.script, &error);
    ASSERT_FALSE(steps.empty()) << error;
    for (const PlaythroughStep& step : steps) {
      SCOPED_TRACE(step.name);
      play(step.script);
    }
    if (!g.key.empty()) {
      EXPECT_EQ(stored(g.key, 0), g.value) << "the key \"" << g.key << "\"";
    }
    play("tap " + g.nextButton + "\n");
    ASSERT_TRUE(stepUntil([&] { return w().activeScene() == 2; }, 10)) << "no way back";
    play("wait 0.5\n");
  }
  // Every gadget is open now, and every key holds its value.
  for (const Gadget& g : kGadgets) {
    EXPECT_TRUE(open(g.button)) << g.button;
    if (!g.key.empty()) {
      EXPECT_EQ(stored(g.key, 0), g.value) << g.key;
    }
  }
  EXPECT_EQ(stored("AdsPopUp", 0), 1);
  expectNoWarnings();
}

}  // namespace
}  // namespace fb::test
