/*
 * Turns playthrough text into named steps: each line goes to the step opened last, and a "## "
 * line opens the next. A separate function lists a folder's scripts.
 */
#include "tests/levels/kit/playthrough_scripts.h"

#include <algorithm>
#include <filesystem>

#include "apps/sim/script_file.h"

namespace fb::test {

std::vector<std::string> playthroughFiles(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  // With the error code, a missing folder gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      found.push_back(entry.path().string());
  // Directory order is unspecified, so sorting keeps runs repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

// "tap A\n## pads\ntap B" gives "boot" with "tap A\n" and "pads" with "tap B\n".
std::vector<PlaythroughStep> playthroughSteps(const std::string& text) {
  std::vector<PlaythroughStep> steps{{"boot", ""}};
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("## ", 0) == 0)
      steps.push_back({line.substr(3), ""});
    else if (line.rfind("start ", 0) != 0)
      steps.back().script += line + "\n";
  }
  return steps;
}

std::vector<PlaythroughStep> readPlaythrough(const std::string& file, std::string* error) {
  const std::optional<std::string> text = sim::readScriptFile(file, error);
  return text ? playthroughSteps(*text) : std::vector<PlaythroughStep>{};
}

}  // namespace fb::test
