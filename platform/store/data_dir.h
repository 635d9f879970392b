#pragma once
// Where the desktop game keeps its files: $XDG_DATA_HOME/fixbench, or ~/.local/share/fixbench.
#include <filesystem>

namespace fb {

// Empty when neither XDG_DATA_HOME (absolute) nor HOME is set.
std::filesystem::path defaultDataDir();

// The store file inside a data folder.
inline std::filesystem::path storeFileIn(const std::filesystem::path& dataDir) {
  return dataDir / "store.txt";
}

}  // namespace fb
