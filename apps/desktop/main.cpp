// fixbench: the game in a desktop window.
#include <chrono>
#include <cstdio>
#include <string>

#include "apps/desktop/desktop_app.h"
#include "apps/desktop/desktop_options.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const auto options = fb::parseDesktopOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "fixbench: %s\n%s", error.c_str(), fb::desktopUsage());
    return 2;
  }
  if (options->help) {
    std::fputs(fb::desktopUsage(), stdout);
    return 0;
  }
  return fb::runDesktop(*options, start);
}
