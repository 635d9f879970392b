// The settings panel leaves no trace on a level: after any random run of openings and closings
// (with the music and sound switched on the way), and with the panel used between the steps of
// the repair, the DSLR playthrough still ends with the same store as without the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/boot.h"
#include "apps/common/game.h"
#include "apps/sim/player.h"
#include "apps/sim/references.h"
#include "apps/sim/script.h"
#include "core/register.h"
#include "shell/register.h"
#include "tests/monkey/game_texts.h"
#include "tests/monkey/monkey_options.h"
#include "tests/monkey/monkey_rng.h"
#include "tests/monkey/playthroughs.h"

namespace fb::monkey {
namespace {

using StoreEntries = std::vector<std::pair<std::string, int>>;

enum class PanelUse { None, Prefix, BetweenSteps };

struct PanelRun {
  StoreEntries store;
  std::string problems;  // script errors, the player's warnings, log lines that are not the game's
  int cycles = 0;        // panel openings, each closed again
};

const std::vector<sim::Command>& playthrough() {
  static const std::vector<sim::Command> commands = [] {
    Game game(registerGameScripts);
    std::string error;
    EXPECT_TRUE(game.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
    std::vector<std::vector<sim::Command>> parsed = playthroughsOf(game, 3, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(parsed.empty()) << "no playthrough for scene 3 in " << FB_LEVEL_TESTS;
    return parsed.empty() ? std::vector<sim::Command>{} : parsed.front();
  }();
  return commands;
}

// The script reference of the `which`th button that calls `method` ("" when there is none);
// with `live`, only a button that can be pressed now counts.
std::string buttonCalling(World& world, std::string_view method, bool live, int which = 0) {
  std::string path;
  world.forEachObject([&](GameObject& o) {
    const auto* b = o.get<UIButton>();
    if (path.empty() && b && (!live || b->isLive()) && b->method == method && which-- == 0)
      path = '"' + objectPath(o) + '"';
  });
  return path;
}

class PanelPlay {
 public:
  explicit PanelPlay(uint64_t seed) : rng_(seed), game_(registerGameScripts) {
    // A fresh game: nothing left of the last one (its sound service, the drag lock).
    resetCoreState();
    resetShellState();
    std::string error;
    if (!game_.loadContent(FB_BUILT_CONTENT_DIR, error)) run_.problems += error;
    World& world = game_.world();
    world.log().setKeep(false);
    world.log().setListener([this, &world](const LogEntry& entry) {
      const std::string problem = logProblem(world, entry);
      if (!problem.empty()) run_.problems += problem + "\n";
    });
  }
  ~PanelPlay() { game_.world().log().setListener({}); }
  PanelPlay(const PanelPlay&) = delete;
  PanelPlay& operator=(const PanelPlay&) = delete;

  PanelRun play(PanelUse use) {
    if (!run_.problems.empty()) return run_;
    const std::vector<sim::Command>& commands = playthrough();
    game_.start(commands.empty() ? 3 : commands.front().number);
    sim::Player player(game_, 60, out_, err_, "repair.txt");
    if (use == PanelUse::Prefix)
      for (int n = rng_.between(1, 6); n > 0; --n) panelCycle(player);
    bool held = false;  // between a press and its release no other finger can reach the panel
    for (const sim::Command& c : commands) {
      if (use == PanelUse::BetweenSteps && !held && rng_.chance(0.25f)) panelCycle(player);
      if (c.kind == sim::CommandKind::Press) held = true;
      if (c.kind == sim::CommandKind::Release) held = false;
      if (const auto failed = player.run({c})) {
        run_.problems +=
            "repair.txt:" + std::to_string(failed->line) + ": " + failed->message + "\n";
        break;
      }
    }
    if (player.gameQuit()) run_.problems += "the game quit\n";
    run_.problems += err_.str();
    run_.store = game_.store().entries();
    return run_;
  }

 private:
  // A moment passes, the panel opens, the music or the sound may be switched, a moment passes
  // (the game stands still), the panel closes.
  void panelCycle(sim::Player& player) {
    World& world = game_.world();
    const std::string open = buttonCalling(world, "SettingPanel", true);
    if (open.empty()) return;  // the level has ended: its settings button is gone
    std::ostringstream script;
    script << "wait " << rng_.range(0, 2) << "\n";
    script << "tap " << open << "\n";
    for (int n = rng_.between(0, 3); n > 0; --n) {
      script << "wait " << rng_.range(0, 1) << "\n";
      script << "tap " << buttonCalling(world, "SoundMusicBtnClicked", false, rng_.between(0, 1))
             << "\n";
    }
    script << "wait " << rng_.range(0, 2) << "\n";
    script << "tap " << buttonCalling(world, "CrossBtn", false) << "\n";
    const sim::ScriptResult parsed = sim::parseScript(script.str());
    if (parsed.error) {
      run_.problems += "panel script: " + parsed.error->message + "\n" + script.str();
      return;
    }
    if (const auto failed = player.run(parsed.commands))
      run_.problems += "panel script: " + failed->message + "\n" + script.str();
    ++run_.cycles;
  }

  Rng rng_;
  Game game_;
  PanelRun run_;
  std::ostringstream out_, err_;
};

int panelRuns() {
  if (const char* text = std::getenv("FB_MONKEY_PANEL_RUNS")) return std::atoi(text);
  return 16;
}

std::string storeText(const StoreEntries& entries) {
  std::string text;
  for (const auto& [key, value] : entries) text += "\"" + key + "\"=" + std::to_string(value) + " ";
  return text;
}

class PanelPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    Game probe(registerGameScripts);
    std::string error;
    ASSERT_TRUE(probe.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
    if (!probe.hasScene(3)) GTEST_SKIP() << "the DSLR scene is not in this build";
    const PanelRun plain = PanelPlay(0).play(PanelUse::None);
    ASSERT_EQ(plain.problems, "");
    ASSERT_NE(std::find(plain.store.begin(), plain.store.end(),
                        std::pair<std::string, int>("Smart Watch ", 1)),
              plain.store.end())
        << storeText(plain.store);
    expected_ = plain.store;
  }

  void playWith(PanelUse use, uint64_t firstSeed) {
    const uint64_t base = std::getenv("FB_MONKEY_SEED") ? seedFor(3) : firstSeed;
    for (int i = 0; i < panelRuns(); ++i) {
      const uint64_t seed = base + static_cast<uint64_t>(i);
      const PanelRun r = PanelPlay(seed).play(use);
      EXPECT_EQ(r.problems, "") << "seed " << seed << " (replay: FB_MONKEY_SEED=" << seed
                                << " FB_MONKEY_PANEL_RUNS=1)";
      EXPECT_EQ(storeText(r.store), storeText(expected_))
          << "seed " << seed << ", " << r.cycles
          << " panel openings (replay: FB_MONKEY_SEED=" << seed << " FB_MONKEY_PANEL_RUNS=1)";
    }
  }

  StoreEntries expected_;
};

TEST_F(PanelPlaythrough, FinishesWithTheSameStoreAfterRandomPanelUse) {
  playWith(PanelUse::Prefix, 7100);
}

TEST_F(PanelPlaythrough, FinishesWithTheSameStoreWithThePanelUsedBetweenSteps) {
  playWith(PanelUse::BetweenSteps, 7200);
}

}  // namespace
}  // namespace fb::monkey
