/*
 * Runs the real game inside a test: bootWith() builds a Game, loads its content and sets a
 * scripted player on it, and test code then drives it with script text through play() or frame by
 * frame through stepUntil(). bootWith() has to come first, because the other methods use the game
 * and player it creates. Results are read mostly from the world's log: play() notes the log's
 * length, runs the commands and returns the sounds logged after that point.
 */
#include "tests/levels/kit/level_playthrough.h"

#include <stdexcept>

#include "apps/common/boot.h"
#include "apps/sim/script.h"
#include "core/register.h"
#include "platform/services/headless_app_services.h"
#include "shell/register.h"

namespace fb::test {

// The player was built on a reference to the game, so it goes first; the global state is reset
// once both are gone.
void LevelPlaythrough::TearDown() {
  player_.reset();
  game_.reset();
  resetCoreState();
  resetShellState();
}

void LevelPlaythrough::bootWith(const std::string& playthroughDir, int scene,
                                const std::string& script) {
  resetCoreState();
  resetShellState();
  game_ = std::make_unique<Game>(registerGameScripts);
  game_->setApp(std::make_unique<HeadlessAppServices>(game_->appEventReport()));
  std::string error;
  ASSERT_TRUE(game_->loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
  ASSERT_TRUE(game_->hasScene(scene)) << "no scene " << scene << " in the build";
  game_->start(scene);
  player_ = std::make_unique<sim::Player>(*game_, 60, out_, err_, script.empty() ? "test" : script);
  if (!script.empty()) {
    std::string error;
    steps_ = readPlaythrough(playthroughDir + "/" + script, &error);
    // A file that cannot be read gives no steps and one without a "## " line gives only "boot", so
    // both stop here. An ASSERT leaves just this function: the caller's SetUp goes on.
    ASSERT_GT(steps_.size(), 1u) << "no steps in " << playthroughDir << "/" << script << error;
  }
}

Sounds LevelPlaythrough::play(const std::string& script) {
  const size_t from = logSize();
  const sim::ScriptResult parsed = sim::parseScript(script);
  // ASSERT needs a void function, so a parse error is only recorded here and the commands that
  // were parsed still run.
  EXPECT_FALSE(parsed.error) << (parsed.error ? parsed.error->message : "");
  if (auto failed = player_->run(parsed.commands))
    ADD_FAILURE() << "line " << failed->line << ": " << failed->message << "\n" << err_.str();
  return soundsSince(from);
}

void LevelPlaythrough::playAllSteps(const std::vector<std::pair<std::string, Sounds>>& expected) {
  ASSERT_EQ(steps_.size(), expected.size()) << "steps in the script against steps expected";
  // A wrong name stops the run, since the steps no longer line up; wrong sounds are recorded and
  // the later steps still play.
  for (size_t i = 0; i < steps_.size(); ++i) {
    ASSERT_EQ(steps_[i].name, expected[i].first);
    EXPECT_EQ(play(steps_[i].script), expected[i].second) << "step " << steps_[i].name;
  }
}

void LevelPlaythrough::playStepsBefore(const std::string& until) {
  for (const PlaythroughStep& s : steps_) {
    if (s.name == until) return;
    play(s.script);
  }
  ADD_FAILURE() << "no step " << until;
}

// The condition is tested before each step, so one that already holds returns true without
// advancing a frame.
bool LevelPlaythrough::stepUntil(const std::function<bool()>& done, double gameSeconds) {
  const double end = w().gameTime() + gameSeconds;
  // Real time bounds it too, so that a panel left open (game time standing) cannot hang a test.
  const double realEnd = w().realTime() + gameSeconds + 60;
  while (!done()) {
    if (w().gameTime() > end || w().realTime() > realEnd) return false;
    player_->step();
  }
  return true;
}

Sounds LevelPlaythrough::soundsSince(size_t from) const {
  return lines(LogKind::Sound, from);
}

std::vector<std::string> LevelPlaythrough::lines(LogKind kind, size_t from) const {
  std::vector<std::string> found;
  const auto& entries = game_->world().log().entries();
  // The index counts log entries of all kinds, so a logSize() taken earlier works for any kind.
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == kind) found.push_back(entries[i].text);
  return found;
}

double LevelPlaythrough::timeOf(LogKind kind, const std::string& text, size_t from) const {
  const auto& entries = game_->world().log().entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == kind && entries[i].text == text) return entries[i].time;
  return -1;
}

// Throws on a wrong path, so the test fails with the path in its message instead of using a null
// object.
GameObject& LevelPlaythrough::object(const std::string& path) {
  GameObject* o = w().findPath(path).get();
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

void LevelPlaythrough::expectSelectionAfterNext(const std::string& nextButton,
                                                const std::vector<GadgetState>& gadgets) {
  EXPECT_EQ(play("tap " + nextButton + "\n"), Sounds{"Nails Swipe"});
  ASSERT_TRUE(stepUntil([&] { return w().activeScene() == 2; }, 10)) << "no selection scene";
  play("wait 0.5\n");
  EXPECT_EQ(w().log().lines(LogKind::Scene).back(), "2");
  for (const GadgetState& g : gadgets) {
    const std::string path = "Canvas/" + g.button;
    EXPECT_EQ(object(path).get<UIButton>()->interactable, g.open) << g.button;
    EXPECT_EQ(object(path + "/Lock").activeSelf(), !g.open) << g.button;
  }
}

void LevelPlaythrough::expectNoWarnings() {
  EXPECT_TRUE(w().log().lines(LogKind::Warning).empty()) << err_.str();
}

}  // namespace fb::test
