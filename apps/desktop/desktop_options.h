#pragma once
// The desktop game's command line.
#include <optional>
#include <string>

namespace fb {

struct DesktopOptions {
  int scene = 0;
  std::string dataDir;  // empty: the user's data folder
  bool mute = false;
  bool log = false;        // the game's log lines on the terminal, not only warnings and errors
  std::string screenshot;  // PNG to write, then exit
  float after = 0;         // game seconds to run before the screenshot
  int width = 0, height = 0;
  std::string play;          // a simulator script to play in the window
  std::string stepShotsDir;  // with play: a PNG per "## " step heading, and one at the end
  bool exitAfterFirstFrame = false;
  bool help = false;
  bool version = false;
};

// nullopt with *error set when the command line is not understood.
std::optional<DesktopOptions> parseDesktopOptions(int argc, const char* const* argv,
                                                  std::string* error);
const char* desktopUsage();
// "fixbench 0.1": what --version prints.
const char* desktopVersion();

}  // namespace fb
