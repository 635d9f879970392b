// fixbench-sim: the game without a window, played by a script.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/boot.h"
#include "apps/sim/help_text.h"
#include "apps/sim/script_file.h"
#include "apps/sim/sim_run.h"

namespace {

// Returns the status instead of exiting, so main can print the message and leave in one return
// statement; the status is the one an unreadable script gives too.
int usageError(const std::string& message) {
  std::cerr << "fixbench-sim: " << message << " (try --help)\n";
  return fb::sim::kSimScriptError;
}

// The whole text must be the number: "60x" stops the conversion at the x, so ptr is not the end
// and the result is false. fps may already be overwritten when this fails, so the caller must not
// go on with it.
bool parseFps(std::string_view text, int& fps) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), fps);
  return ec == std::errc() && ptr == text.data() + text.size() && fps >= 1 && fps <= 1000;
}

// Whole numbers from `low` to `high` split by `separator`, exactly `count` of them.
bool parseNumbers(std::string_view text, char separator, size_t count, int low, int high,
                  std::vector<int>& numbers) {
  numbers.clear();
  const char* p = text.data();
  const char* end = text.data() + text.size();
  // "640x360" gives 640, steps over the x, gives 360 and ends with two numbers. "640x" fails on
  // the empty rest, and "640x360x2" reads well but fails the count after the loop.
  while (true) {
    int n = 0;
    auto [next, ec] = std::from_chars(p, end, n);
    if (ec != std::errc() || n < low || n > high) return false;
    numbers.push_back(n);
    if (next == end) break;
    // next is not the end here, so there is a character to read.
    if (*next != separator) return false;
    p = next + 1;
  }
  return numbers.size() == count;
}

}  // namespace

int main(int argc, char** argv) {
  fb::sim::SimOptions options;
  std::string script;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments are taken from left to right, so a bad one before --help still ends in a usage
    // error, while whatever follows it is not looked at.
    if (arg == "--help" || arg == "-h") {
      std::cout << fb::sim::helpText();
      return 0;
    }
    if (arg == "--clarity") {
      options.clarity = true;
      continue;
    }
    if (arg == "--screen" || arg == "--safe-area") {
      if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
      const std::string_view value = argv[++i];
      std::vector<int> n;
      if (arg == "--screen") {
        if (!parseNumbers(value, 'x', 2, 64, 16384, n))
          return usageError("--screen takes WIDTHxHEIGHT in pixels, 64 to 16384, not \"" +
                            std::string(value) + "\"");
        options.screen = {static_cast<float>(n[0]), static_cast<float>(n[1])};
      } else {
        if (!parseNumbers(value, ',', 4, 0, 4096, n))
          return usageError("--safe-area takes LEFT,TOP,RIGHT,BOTTOM in pixels, not \"" +
                            std::string(value) + "\"");
        options.safeArea = {static_cast<float>(n[0]), static_cast<float>(n[1]),
                            static_cast<float>(n[2]), static_cast<float>(n[3])};
      }
      continue;
    }
    if (arg == "--store" || arg == "--fps") {
      if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
      const std::string_view value = argv[++i];
      if (arg == "--store") {
        options.storeFile = value;
      } else if (!parseFps(value, options.fps)) {
        return usageError("--fps takes a whole number from 1 to 1000, not \"" + std::string(value) +
                          "\"");
      }
      continue;
    }
    // A lone "-" has size 1 and falls through to become the script name, meaning standard input.
    if (arg.size() > 1 && arg[0] == '-')
      return usageError("unknown option \"" + std::string(arg) + "\"");
    if (haveScript) return usageError("one script only");
    script = arg;
    haveScript = true;
  }
  if (!haveScript) return usageError("no script given");

  options.scriptName = script == "-" ? "<stdin>" : script;
  std::string error;
  const std::optional<std::string> text =
      script == "-" ? fb::sim::readScriptStream(std::cin, options.scriptName, &error)
                    : fb::sim::readScriptFile(script, &error);
  if (!text) {
    std::cerr << "fixbench-sim: " << error << "\n";
    return fb::sim::kSimScriptError;
  }
  options.contentDir = fb::defaultContentDir();
  return fb::sim::runSim(options, *text, std::cout, std::cerr, fb::registerGameScripts);
}
