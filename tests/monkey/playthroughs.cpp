/*
 * Finds the script files that belong to a scene and parses them into command lists, one list per
 * file and in the order the files were found.
 */
#include "tests/monkey/playthroughs.h"

#include <filesystem>

#include "apps/common/game.h"
#include "apps/sim/script_file.h"
#include "tests/levels/kit/playthrough_scripts.h"

namespace fb::monkey {

std::vector<std::string> playthroughFiles(Game& game, int scene) {
  const std::vector<std::string>& files = game.world().project().scenes;
  // An index outside the project's scene list gives an empty result, the same as a scene without
  // scripts.
  if (scene < 0 || scene >= static_cast<int>(files.size())) return {};
  const std::string stem = std::filesystem::path(files[scene]).stem().string();
  if (stem.empty()) return {};
  return test::playthroughFiles(
      (std::filesystem::path(FB_LEVEL_TESTS) / stem / "playthrough").string());
}

std::vector<std::vector<sim::Command>> playthroughsOf(Game& game, int scene, std::string& error) {
  std::vector<std::vector<sim::Command>> scripts;
  for (const std::string& file : playthroughFiles(game, scene)) {
    const std::optional<std::string> text = sim::readScriptFile(file, &error);
    if (!text) return {};
    sim::ScriptResult parsed = sim::parseScript(*text);
    if (parsed.error) {
      error = file + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
      // All or nothing: one file that cannot be parsed also discards the lists of the files before
      // it.
      return {};
    }
    scripts.push_back(std::move(parsed.commands));
  }
  return scripts;
}

}  // namespace fb::monkey
