/*
 * Checks a scene number against the length of the scenes array in project.json and words the
 * message for one outside it.
 */
#include "apps/desktop/scene_range.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace fb {

std::string sceneOutOfRange(int scene, const std::string& contentDir) {
  std::ifstream in(contentDir + "/project.json");
  // With exceptions off, a missing or malformed file gives a discarded value instead of throwing.
  const nlohmann::json project = nlohmann::json::parse(in, nullptr, false);
  if (project.is_discarded() || !project.contains("scenes") || !project["scenes"].is_array())
    return {};
  const int count = static_cast<int>(project["scenes"].size());
  if (scene >= 0 && scene < count) return {};
  return "there is no scene " + std::to_string(scene) + "; --scene takes 0 to " +
         std::to_string(count - 1) + " (0 menu, 2 selection, 3 and on the gadgets)";
}

}  // namespace fb
