#include "platform/store/data_dir.h"

#include <cstdlib>

namespace fb {

std::filesystem::path defaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "fixbench";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "fixbench";
  }
  return {};
}

}  // namespace fb
