// Every built scene of the real game under a long seeded stream of random input: no crash, no
// sanitizer report, no warning, and no log line that is not one of the game's own texts.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/common/boot.h"
#include "apps/common/game.h"
#include "platform/scene/loader.h"
#include "tests/monkey/monkey.h"
#include "tests/monkey/monkey_options.h"
#include "tests/monkey/playthroughs.h"

namespace fb::monkey {
namespace {

// The parameter is a scene index. The test loads the content into a game that is not started yet,
// hands the monkey its seed, go-on flag and playthroughs, and then judges the report that run
// returns. The setup must come before run, because its first restart may already play part of a
// playthrough.
class SceneMonkey : public ::testing::TestWithParam<int> {};

// Every scene of the built content's build index, so a scene added to content/project.json is
// monkey-tested without a change here. An unreadable index gives no scenes, which gtest reports
// as a failure of the uninstantiated suite.
std::vector<int> builtScenes() {
  World scratch;
  ContentErrors errors;
  loadProject(scratch, FB_BUILT_CONTENT_DIR, errors);
  std::vector<int> scenes;
  const std::vector<std::string>& files = scratch.project().scenes;
  for (size_t i = 0; i < files.size(); ++i)
    if (!files[i].empty()) scenes.push_back(static_cast<int>(i));
  return scenes;
}

// Call it only from a running test, since current_test_info is null outside one. The filter
// includes the parameter name, so the command replays just this scene.
std::string replayHint(uint64_t seed, long events) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::ostringstream hint;
  hint << "FB_MONKEY_SEED=" << seed << " FB_MONKEY_EVENTS=" << events
       << " monkey_tests --gtest_filter='" << test->test_suite_name() << "." << test->name() << "'";
  return hint.str();
}

TEST_P(SceneMonkey, RandomInputStaysClean) {
  const int scene = GetParam();
  Game game(registerGameScripts);
  std::string error;
  ASSERT_TRUE(game.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
  if (!game.hasScene(scene)) GTEST_SKIP() << "no scene " << scene << " in the build index";

  // Read once and reused: with FB_MONKEY_SEED=random a second call would give another number, and
  // the printed hint would not replay this run.
  const uint64_t seed = seedFor(scene);
  const long events = eventsPerScene();
  // Said before the run, so that a crash or a sanitizer report still shows how to replay it.
  std::cerr << "monkey: scene " << scene << ", seed " << seed << ", " << events
            << " events; replay: " << replayHint(seed, events) << std::endl;

  Monkey monkey(game, scene, seed);
  monkey.goOnAfterProblems(goOnAfterProblems());
  std::string scriptError;
  monkey.setPlaythroughs(playthroughsOf(game, scene, scriptError));
  ASSERT_EQ(scriptError, "");
  const MonkeyReport r = monkey.run(events);
  std::cerr << "monkey: scene " << scene << ": " << r.events << " events in the scene, "
            << r.eventsElsewhere << " elsewhere, " << r.frames << " frames, " << r.gameSeconds
            << " s of game time, " << r.starts << " starts, " << r.quits << " quits, "
            << r.panelOpenings << " panel openings, " << r.panelClosings << " closings, "
            << r.headStarts << " starts part-way through the playthrough" << std::endl;
  std::cerr << "monkey: scene " << scene << " saw:";
  for (const auto& [what, times] : r.seen) std::cerr << " [" << what << "] x" << times;
  std::cerr << std::endl;
  // Holds log problems only; a playthrough that fails is reported through failure alone.
  for (const auto& [problem, times] : r.problems)
    std::cerr << "monkey: scene " << scene << " problem x" << times << ": " << problem << std::endl;
  // The first problem stays in failure even when the run goes on past it, so the test still fails
  // at the end.
  if (!r.failure.empty()) {
    std::ostringstream last;
    for (const std::string& e : r.history) last << "  " << e << "\n";
    FAIL() << "scene " << scene << ", seed " << seed << ": " << r.failure
           << "\nlast input events:\n"
           << last.str() << "replay: " << replayHint(seed, events);
  }
  // Events in other scenes are not counted here.
  EXPECT_GE(r.events, events);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneMonkey, ::testing::ValuesIn(builtScenes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "scene" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace fb::monkey
