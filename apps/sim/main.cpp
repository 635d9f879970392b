// fixbench-sim: the game without a window, played by a script.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/boot.h"
#include "apps/sim/help_text.h"
#include "apps/sim/script_file.h"
#include "apps/sim/sim_run.h"

namespace {

int usageError(const std::string& message) {
  std::cerr << "fixbench-sim: " << message << " (try --help)\n";
  return fb::sim::kSimScriptError;
}

// Comparing ptr with the end rejects trailing characters such as "60x", and from_chars itself
// takes no leading blank or plus sign. A number out of range is still stored in fps, so the caller
// must stop on false.
bool parseFps(std::string_view text, int& fps) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), fps);
  return ec == std::errc() && ptr == text.data() + text.size() && fps >= 1 && fps <= 1000;
}

}  // namespace

int main(int argc, char** argv) {
  fb::sim::SimOptions options;
  std::string script;
  bool haveScript = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments are handled in order, so a bad one before --help is reported instead of the help.
    if (arg == "--help" || arg == "-h") {
      std::cout << fb::sim::helpText();
      return 0;
    }
    if (arg == "--store" || arg == "--fps") {
      if (i + 1 >= argc) return usageError(std::string(arg) + " needs a value");
      // The next argument is taken whatever it looks like: "--store --fps" names a file called
      // "--fps".
      const std::string_view value = argv[++i];
      if (arg == "--store") {
        options.storeFile = value;
      } else if (!parseFps(value, options.fps)) {
        return usageError("--fps takes a whole number from 1 to 1000, not \"" + std::string(value) +
                          "\"");
      }
      continue;
    }
    // A lone "-" passes this test and becomes the script, meaning standard input.
    if (arg.size() > 1 && arg[0] == '-')
      return usageError("unknown option \"" + std::string(arg) + "\"");
    if (haveScript) return usageError("one script only");
    script = arg;
    // A flag rather than a test for an empty name, so an empty argument also counts as the one
    // script.
    haveScript = true;
  }
  if (!haveScript) return usageError("no script given");

  options.scriptName = script == "-" ? "<stdin>" : script;
  std::string error;
  const std::optional<std::string> text =
      script == "-" ? fb::sim::readScriptStream(std::cin, options.scriptName, &error)
                    : fb::sim::readScriptFile(script, &error);
  // The script is read before the content folder is looked up, so an unreadable script is reported
  // first.
  if (!text) {
    std::cerr << "fixbench-sim: " << error << "\n";
    return fb::sim::kSimScriptError;
  }
  options.contentDir = fb::defaultContentDir();
  return fb::sim::runSim(options, *text, std::cout, std::cerr, fb::registerGameScripts);
}
