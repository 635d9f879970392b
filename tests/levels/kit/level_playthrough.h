#pragma once
// The real game on its built content, played by the scripted player with pointer events only: a
// level's playthrough tests derive from LevelPlaythrough, boot their scene, play the steps of a
// script in playthrough/ (each "## " comment starts one) and check what a player and the saved
// file can tell: the sounds of every step, the log lines, the stored keys, the selection scene
// after the next button.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/game.h"
#include "apps/sim/player.h"
#include "tests/levels/kit/playthrough_scripts.h"

namespace fb::test {

using Sounds = std::vector<std::string>;

// A gadget button of the selection scene, by its object name ("Smart Watch ", "Mobile", ...).
struct GadgetState {
  std::string button;
  bool open;
};

class LevelPlaythrough : public ::testing::Test {
 protected:
  void TearDown() override;

  // Boots the game on the built content (the main menu first, as the game does) and opens
  // `scene`; `script` names a file of the level's playthrough/ folder, whose steps steps() then
  // holds.
#ifdef FB_PLAYTHROUGH_DIR
  void boot(int scene, const std::string& script = "") {
    bootWith(FB_PLAYTHROUGH_DIR, scene, script);
  }
#endif
  void bootWith(const std::string& playthroughDir, int scene, const std::string& script);

  // Plays script lines; the sounds that started while they ran. A line that fails fails the test.
  Sounds play(const std::string& script);
  // Plays every step of the script, checking each step's name and sounds against `expected`.
  void playAllSteps(const std::vector<std::pair<std::string, Sounds>>& expected);
  // Plays the steps up to (not including) the one named `until`.
  void playStepsBefore(const std::string& until);
  // Steps the game frame by frame until `done` holds or `gameSeconds` of game time pass; whether
  // it held.
  bool stepUntil(const std::function<bool()>& done, double gameSeconds);

  Sounds soundsSince(size_t from) const;
  size_t logSize() const {
    return game_->world().log().entries().size();
  }
  // Game time of the first entry of this kind and text from log entry `from` on, or -1.
  double timeOf(LogKind kind, const std::string& text, size_t from = 0) const;
  std::vector<std::string> lines(LogKind kind, size_t from = 0) const;
  GameObject& object(const std::string& path);
  int stored(const std::string& key, int fallback = 0) {
    return game_->store().get(key, fallback);
  }

  // Taps `nextButton` (a script reference), waits for the selection scene and checks each
  // gadget button's lock.
  void expectSelectionAfterNext(const std::string& nextButton,
                                const std::vector<GadgetState>& gadgets);
  // No warning so far (the player's errors are in err()).
  void expectNoWarnings();

  World& w() {
    return game_->world();
  }
  Game& game() {
    return *game_;
  }
  sim::Player& player() {
    return *player_;
  }
  const std::vector<PlaythroughStep>& steps() const {
    return steps_;
  }
  std::string err() const {
    return err_.str();
  }

 private:
  std::unique_ptr<Game> game_;
  std::ostringstream out_, err_;
  std::unique_ptr<sim::Player> player_;
  std::vector<PlaythroughStep> steps_;
};

constexpr double kFrame = 1.0 / 60;

}  // namespace fb::test
