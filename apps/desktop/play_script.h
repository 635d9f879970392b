#pragma once
// A simulator script as the desktop plays it: parsed by the simulator's own parser, then cut
// into steps at its "## " comment lines, so a picture can be taken as each step begins.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/sim/script.h"

namespace fb {

// A played script's frames per second of game time.
constexpr int kPlayFps = 60;

struct PlayStep {
  std::string heading;   // the text after "## "; empty for the commands before the first one
  std::string shotName;  // "03-broken-parts.png"; empty for the commands before the first one
  std::vector<sim::Command> commands;
};

struct PlayScript {
  std::string name;  // how messages name the script ("repair.txt:12: ...")
  int startScene = 0;
  int startLine = 0;  // the line of the `start` command, 0 when there is none
  std::vector<PlayStep> steps;
  std::string endShotName;  // the picture taken when the script has run: "13-end.png"
};

// "broken parts" -> "broken-parts": lower-case ASCII letters and digits, every other run of
// characters one dash, at most 40 characters (cut after a whole word where one fits); "step"
// when nothing is left.
std::string stepSlug(std::string_view heading);

// Parses the script text; nullopt with *error ("repair.txt:12: ...") on a bad line.
std::optional<PlayScript> parsePlayScript(std::string_view text, const std::string& name,
                                          std::string* error);
// The same for a file.
std::optional<PlayScript> readPlayScript(const std::string& path, std::string* error);

}  // namespace fb
