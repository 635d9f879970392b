#include "tests/monkey/playthroughs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "apps/common/game.h"

namespace fb::monkey {

std::string playthroughFile(Game& game, int scene) {
  const std::vector<std::string>& files = game.world().project().scenes;
  if (scene < 0 || scene >= static_cast<int>(files.size())) return {};
  const std::string stem = std::filesystem::path(files[scene]).stem().string();
  if (stem.empty()) return {};
  return std::string(FB_LEVEL_TESTS) + "/" + stem + "/playthrough/repair.txt";
}

std::vector<sim::Command> playthroughOf(Game& game, int scene, std::string& error) {
  const std::string file = playthroughFile(game, scene);
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  sim::ScriptResult parsed = sim::parseScript(text);
  if (parsed.error) {
    error = file + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    return {};
  }
  return std::move(parsed.commands);
}

}  // namespace fb::monkey
