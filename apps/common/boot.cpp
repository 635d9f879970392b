#include "apps/common/boot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fb {

std::string defaultContentDir() {
  if (const char* dir = std::getenv("FIXBENCH_CONTENT"); dir && *dir) return dir;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  // Beside bin/ in a build folder (build/debug/content); in an installed tree, wherever it was
  // installed or moved to, share/fixbench.
  const fs::path prefix = exe.parent_path().parent_path();
  const fs::path built = (prefix / "content").lexically_normal();
  const fs::path installed = (prefix / "share" / "fixbench").lexically_normal();
  if (!fs::is_directory(built, ec) && fs::is_directory(installed, ec)) return installed.string();
  return built.string();
}

}  // namespace fb
