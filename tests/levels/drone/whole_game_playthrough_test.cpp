// The whole game in one run with one store: a first start (the policy panel, the menu, the
// selection), then the seven gadgets in their order, each opened on the selection by the key the
// gadget before it stored and repaired by its own playthrough script, to the drone's take-off and
// its next button. Every key and every unlock is checked on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levels/kit/level_playthrough.h"

namespace fb::test {
namespace {

struct Gadget {
  const char* button;   // its button on the selection, named by its unlock key
  int scene;            // its build index
  const char* script;   // the way through it that this run takes, under tests/levels/
  const char* nextBtn;  // its next button
  const char* stores;   // the key its end stores for the next gadget ("" for the last)
  int value;
};

const std::vector<Gadget> kGadgets{
    {"DSLR", 3, "dslr/playthrough/repair.txt", "DSLRManager.nextBtn", "Smart Watch ", 1},
    {"Smart Watch ", 4, "watch/playthrough/through_display.txt", "WATCHManager.nextBtn", "Mobile",
     2},
    {"Mobile", 5, "mobile/playthrough/repair.txt", "MOBILEManager.nextBtn", "Laptop", 3},
    {"Laptop", 6, "laptop/playthrough/screws.txt", "LAPTOPManager.nextBtn", "Game Console ", 4},
    {"Game Console ", 7, "console/playthrough/repair.txt", "GameConsoleManager.nextBtn",
     "HeadPhone", 5},
    {"HeadPhone", 8, "headphone/playthrough/screws.txt", "HeadPhoneManager.nextBtn", "Drone Camera",
     6},
    {"Drone Camera", 9, "drone/playthrough/takeoff.txt", "DroneManager.nextBtn", "", 0},
};

struct WholeGame : LevelPlaythrough {
  std::string levelsDir() const { return std::string(FB_PLAYTHROUGH_DIR) + "/../.."; }

  // On the selection: the first `open` lockable gadgets are open, the rest locked.
  void expectUnlocked(size_t open) {
    for (size_t i = 1; i < kGadgets.size(); ++i) {
      const std::string path = std::string("Canvas/") + kGadgets[i].button;
      const bool expected = i <= open;
      EXPECT_EQ(object(path).get<UIButton>()->interactable, expected) << kGadgets[i].button;
      EXPECT_EQ(object(path + "/Lock").activeSelf(), !expected) << kGadgets[i].button;
    }
  }
  void playLevel(const Gadget& g) {
    const std::vector<PlaythroughStep> steps = readPlaythrough(levelsDir() + "/" + g.script);
    ASSERT_GT(steps.size(), 1u) << g.script;
    for (const PlaythroughStep& s : steps) play(s.script);
  }
};

TEST_F(WholeGame, FromTheFirstStartThroughAllSevenGadgetsToTheDronesTakeOff) {
  bootWith(levelsDir(), 0, "");
  // First start: the policy panel, closed by its button; the play button after its glide.
  EXPECT_FALSE(w().store().has("Smart Watch "));
  ASSERT_TRUE(object("Canvas/Policy Panel").activeSelf());
  EXPECT_EQ(stored("AdsPopUp"), 1);
  play("wait 0.5\ntap \"Canvas/Policy Panel/Policy Card/OK Button\"\n");
  EXPECT_FALSE(object("Canvas/Policy Panel").activeSelf());
  EXPECT_EQ(play("wait 2.2\ntap \"Play Button\"\n"), Sounds{"Playbtn"});
  ASSERT_TRUE(stepUntil([&] { return w().activeScene() == 2; }, 10)) << "no selection scene";
  play("wait 0.5\n");
  expectUnlocked(0);

  for (size_t i = 0; i < kGadgets.size(); ++i) {
    const Gadget& g = kGadgets[i];
    SCOPED_TRACE(g.button);
    EXPECT_EQ(play(std::string("tap \"Canvas/") + g.button + "\"\n"), Sounds{"LevelSelection"});
    ASSERT_TRUE(stepUntil([&] { return w().activeScene() == g.scene; }, 10));
    playLevel(g);
    if (*g.stores) {
      EXPECT_EQ(stored(g.stores), g.value);
    }
    EXPECT_EQ(play(std::string("tap ") + g.nextBtn + "\n"), Sounds{"Nails Swipe"});
    ASSERT_TRUE(stepUntil([&] { return w().activeScene() == 2; }, 10));
    play("wait 0.5\n");
    expectUnlocked(i + 1);
  }
  // The drone, the last gadget, stored nothing: the six keys are the levels' six.
  for (const Gadget& g : kGadgets)
    if (*g.stores) {
      EXPECT_EQ(stored(g.stores), g.value) << g.stores;
    }
  std::vector<std::string> keys;
  for (const std::string& line : lines(LogKind::Store)) keys.push_back(line);
  for (const std::string& k : keys)
    EXPECT_TRUE(k == "AdsPopUp=1" || k == "ConsentSet=1" || k == "Smart Watch =1" ||
                k == "Mobile=2" || k == "Laptop=3" || k == "Game Console =4" ||
                k == "HeadPhone=5" || k == "Drone Camera=6")
        << k;
  expectNoWarnings();
}

}  // namespace
}  // namespace fb::test
