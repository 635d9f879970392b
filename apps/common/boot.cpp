/*
 * Uses a non-empty FIXBENCH_CONTENT first, then a folder worked out from the executable
 * (/opt/fb/bin/fixbench gives /opt/fb/content), then plain "content" when the link cannot be read.
 */
#include "apps/common/boot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fb {

std::string defaultContentDir() {
  if (const char* dir = std::getenv("FIXBENCH_CONTENT"); dir && *dir) return dir;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  return (exe.parent_path().parent_path() / "content").lexically_normal().string();
}

}  // namespace fb
