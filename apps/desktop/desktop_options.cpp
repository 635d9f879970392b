/*
 * Turns the command line into a DesktopOptions, or into one message saying why it was refused. The
 * parser walks the arguments once, passing numbers and sizes to small strict helpers, and checks
 * which options go together only after the walk, so their order does not matter. Parsing opens no
 * file and prints nothing: the usage and version texts are returned for the caller to print.
 */
#include "apps/desktop/desktop_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace fb {
namespace {

// The whole text has to be a number: "12a" stops at the a and is refused, as is an empty string.
// `out` is written only on success.
bool parseInt(const char* text, int& out) {
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so an old value would
  // make a good number fail. The range check also keeps the cast to int from losing anything.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

bool parseSeconds(const char* text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  // strtof accepts "inf" and "nan" and returns infinity on overflow; isfinite turns all of these
  // away. Both 0 and 3600 are allowed.
  if (end == text || *end != '\0' || !std::isfinite(v) || v < 0 || v > 3600) return false;
  out = v;
  return true;
}

bool parseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // Copied into strings because parseInt needs each half to end in a null character. "1280x720"
  // gives 1280 and 720; "1280x720x2" fails, since the second half is "720x2". w and h may already
  // be changed when the result is false.
  const std::string a(text.substr(0, x)), b(text.substr(x + 1));
  return parseInt(a.c_str(), w) && parseInt(b.c_str(), h) && w >= 64 && h >= 64 && w <= 16384 &&
         h <= 16384;
}

}  // namespace

const char* desktopUsage() {
  return "usage: fixbench [options]\n"
         "  --scene N               boot as usual, then open scene N (0 menu, 2 selection,\n"
         "                          3 to 9 the gadgets)\n"
         "  --data-dir DIR          keep the saved progress in DIR\n"
         "                          (default $XDG_DATA_HOME/fixbench)\n"
         "  --mute                  play no sound\n"
         "  --screenshot FILE       run --after SECONDS of game time in steps of 1/60 s, save\n"
         "                          the frame as a PNG and exit\n"
         "  --after SECONDS         game time before the screenshot (default 0)\n"
         "  --size WxH              window size in pixels (default: fits the screen)\n"
         "  --play SCRIPT           play a fixbench-sim script in the window (its language:\n"
         "                          fixbench-sim --help) in steps of 1/60 s at real speed, print\n"
         "                          what the game did as fixbench-sim does, and exit at its end;\n"
         "                          progress is kept in memory unless --data-dir is given\n"
         "  --screenshot-each-step DIR\n"
         "                          with --play: run as fast as it can and save a PNG in DIR\n"
         "                          when each \"## \" step heading is reached\n"
         "                          (01-screws.png, ...) and when the script ends\n"
         "  --exit-after-first-frame  print how long start-up took and exit\n"
         "  --log                   print the game's own log lines too (by default only its\n"
         "                          warnings and errors)\n"
         "  --version               print the version and exit\n"
         "  --help                  show this and exit\n"
         "Escape is the back key; F11 toggles fullscreen.\n";
}

const char* desktopVersion() {
  // FB_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
  return "fixbench " FB_VERSION "\n";
}

std::optional<DesktopOptions> parseDesktopOptions(int argc, const char* const* argv,
                                                  std::string* error) {
  DesktopOptions o;
  // These record that an option was given at all: "--after 0" and "--scene 0" leave the same
  // values as the defaults, yet still count in the checks at the end.
  bool afterGiven = false, sceneGiven = false;
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later in the line still fails the whole
      // command line.
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--log") {
      o.log = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--exit-after-first-frame") {
      o.exitAfterFirstFrame = true;
    } else if (arg == "--scene") {
      // hasValue is tested first, so ++i cannot step past the last argument. The increment also
      // consumes the value, which the loop would otherwise read as an option.
      if (!hasValue || !parseInt(argv[++i], o.scene) || o.scene < 0)
        return fail("--scene wants a scene index");
      sceneGiven = true;
    } else if (arg == "--data-dir") {
      // An empty value is refused because an empty string in DesktopOptions means the option was
      // not given. Any other text is taken as it stands, even if it begins with dashes.
      if (!hasValue || !*argv[i + 1]) return fail("--data-dir wants a folder");
      o.dataDir = argv[++i];
    } else if (arg == "--screenshot") {
      if (!hasValue || !*argv[i + 1]) return fail("--screenshot wants a file name");
      o.screenshot = argv[++i];
    } else if (arg == "--after") {
      if (!hasValue || !parseSeconds(argv[++i], o.after))
        return fail("--after wants seconds from 0 to 3600");
      afterGiven = true;
    } else if (arg == "--play") {
      if (!hasValue || !*argv[i + 1]) return fail("--play wants a script file");
      o.play = argv[++i];
    } else if (arg == "--screenshot-each-step") {
      if (!hasValue || !*argv[i + 1]) return fail("--screenshot-each-step wants a folder");
      o.stepShotsDir = argv[++i];
    } else if (arg == "--size") {
      if (!hasValue || !parseSize(argv[++i], o.width, o.height))
        return fail("--size wants WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x720");
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }
  if (afterGiven && o.screenshot.empty()) return fail("--after goes with --screenshot");
  if (!o.stepShotsDir.empty() && o.play.empty())
    return fail("--screenshot-each-step goes with --play");
  if (!o.play.empty()) {
    if (sceneGiven)
      return fail("--play starts the scene its script's start line names, not --scene");
    if (!o.screenshot.empty()) return fail("--play takes screenshots with --screenshot-each-step");
    if (o.exitAfterFirstFrame)
      return fail("--play and --exit-after-first-frame do not go together");
  }
  return o;
}

}  // namespace fb
