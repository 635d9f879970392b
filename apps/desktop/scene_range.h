#pragma once
// The scenes a --scene may name, read from the content's build index before anything opens.
#include <string>

namespace fb {

// Empty when `scene` is in the build index of <contentDir>/project.json; otherwise what to tell
// the player, with the valid range. An unreadable index is left to the boot to report.
std::string sceneOutOfRange(int scene, const std::string& contentDir);

}  // namespace fb
