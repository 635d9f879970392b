#include "tests/monkey/playthroughs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/common/game.h"

namespace fb::monkey {

std::vector<std::string> playthroughFiles(Game& game, int scene) {
  const std::vector<std::string>& files = game.world().project().scenes;
  if (scene < 0 || scene >= static_cast<int>(files.size())) return {};
  const std::string stem = std::filesystem::path(files[scene]).stem().string();
  if (stem.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(FB_LEVEL_TESTS) / stem / "playthrough";
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      found.push_back(entry.path().string());
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::vector<sim::Command>> playthroughsOf(Game& game, int scene, std::string& error) {
  std::vector<std::vector<sim::Command>> scripts;
  for (const std::string& file : playthroughFiles(game, scene)) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sim::ScriptResult parsed = sim::parseScript(text);
    if (parsed.error) {
      error = file + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
      return {};
    }
    scripts.push_back(std::move(parsed.commands));
  }
  return scripts;
}

}  // namespace fb::monkey
