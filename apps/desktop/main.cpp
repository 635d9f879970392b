// fixbench: the game in a desktop window.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "apps/desktop/desktop_app.h"
#include "apps/desktop/desktop_options.h"

namespace {

// Large blocks (decoded atlas pages, the GL driver's copies of them) come from the heap and stay
// mapped when freed, and all threads share one heap. So the driver's copy of a page is made in
// the memory the last decoded page has just left, already mapped, rather than in fresh memory
// the system maps in 4 KiB at a time on first touch, which took longer than the copy itself.
void reuseFreedMemory() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  reuseFreedMemory();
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
  if (options->version) {
    std::fputs(fb::desktopVersion(), stdout);
    return 0;
  }
  return fb::runDesktop(*options, start);
}
