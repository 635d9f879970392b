// The built game played by the simulator: menu -> selection -> DSLR -> home, with the scene,
// music and store lines it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/common/boot.h"
#include "apps/sim/sim_run.h"

namespace fb::test {
namespace {

struct SimRun {
  int code = -1;
  std::vector<std::string> scene, music, store, ad;
  std::string output;
};

SimRun play(const std::string& script) {
  sim::SimOptions options;
  options.scriptName = "route";
  options.contentDir = FB_BUILT_CONTENT_DIR;
  std::ostringstream out, err;
  SimRun run;
  run.code = sim::runSim(options, script, out, err, registerGameScripts);
  run.output = out.str() + err.str();
  std::istringstream lines(out.str());
  std::string time, kind;
  while (lines >> time >> kind) {
    std::string rest;
    std::getline(lines, rest);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (kind == "scene") run.scene.push_back(rest);
    if (kind == "music") run.music.push_back(rest);
    if (kind == "store") run.store.push_back(rest);
    if (kind == "ad") run.ad.push_back(rest);
  }
  return run;
}

bool dslrBuilt() {
  std::ifstream in(std::string(FB_BUILT_CONTENT_DIR) + "/project.json");
  const nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
  return !project.is_discarded() && project["scenes"].size() > 3 &&
         project["scenes"][3].is_string();
}

TEST(ShellRoute, MenuSelectionDslrAndHome) {
  if (!dslrBuilt()) GTEST_SKIP() << "the DSLR scene is not in this build";
  const SimRun r = play(R"(start 0
wait 2.2
tap "Canvas/Policy Panel/Policy Card/OK Button"
tap "Play Button"
wait 2.5
tap "Canvas/DSLR"
wait 2.5
tap "Settings/Settings Button"
tap "Settings/Panel/Card/Home Button"
wait 2.5
)");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.scene, (std::vector<std::string>{"0", "1", "2", "1", "3", "1", "0"})) << r.output;
  // The music changes at the menu border only: not on the way into the level.
  EXPECT_EQ(r.music,
            (std::vector<std::string>{"0 start", "0 stop", "1 start", "1 stop", "0 start"}))
      << r.output;
  // First start, the second menu start, then the store as the run ends.
  EXPECT_EQ(r.store, (std::vector<std::string>{"AdsPopUp=1", "ConsentSet=1", "ConsentSet=1",
                                               "AdsPopUp=1", "ConsentSet=1"}))
      << r.output;
  EXPECT_EQ(r.ad, (std::vector<std::string>{"initialise", "show banner", "show full-screen",
                                            "hide banner", "show banner", "show full-screen",
                                            "hide banner", "show banner", "show full-screen",
                                            "initialise"}))
      << r.output;
}

// The selection's gadget buttons take a press while the settings panel is open (only level items,
// level buttons and the menu's buttons are locked by it); the panel's own buttons still work.
TEST(ShellRoute, TheSelectionButtonsWorkWhileTheSettingsPanelIsOpen) {
  if (!dslrBuilt()) GTEST_SKIP() << "the DSLR scene is not in this build";
  const SimRun r = play(R"(start 2
wait 0.5
tap "Settings/Settings Button"
tap "Canvas/DSLR"
wait 2.5
tap DSLRManager.Nuts[0]
)");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("reaches"), std::string::npos) << r.output;
  EXPECT_EQ(r.scene, (std::vector<std::string>{"0", "2", "1", "3"})) << r.output;
  // It left as home does: the level opens with time running and its screws free.
  EXPECT_NE(r.output.find("sound Nails Swipe"), std::string::npos) << r.output;
}

TEST(ShellRoute, TheBackKeyOpensTheExitPopUpAndYesQuits) {
  const SimRun r = play(R"(start 0
wait 2.2
key back
tap "Exit Pop-up/Exit Card/Yes Button"
)");
  ASSERT_EQ(r.code, 0) << r.output;
  size_t pressed = 0;
  for (size_t at = r.output.find("log Exit Button Pressed"); at != std::string::npos;
       at = r.output.find("log Exit Button Pressed", at + 1))
    ++pressed;
  EXPECT_EQ(pressed, 4u) << r.output;
  EXPECT_NE(r.output.find(" quit"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace fb::test
