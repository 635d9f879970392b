#pragma once
// How long the monkey plays and with which seed: FB_MONKEY_EVENTS and FB_MONKEY_SEED (a number,
// or "random" for a fresh one) override the defaults, so that a failing seed replays its run.
// FB_MONKEY_GO_ON=1 plays on past the first problem.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace fb::monkey {

// The sanitizer build plays the full stream; a plain debug build a shorter one, as a quick check.
#ifdef FB_MONKEY_SANITIZED
constexpr long kDefaultEvents = 100000;
#else
constexpr long kDefaultEvents = 20000;
#endif

inline long eventsPerScene() {
  if (const char* text = std::getenv("FB_MONKEY_EVENTS")) return std::strtol(text, nullptr, 10);
  return kDefaultEvents;
}

// Each scene has its own fixed seed, so that CI is repeatable.
inline uint64_t seedFor(int scene) {
  if (const char* text = std::getenv("FB_MONKEY_SEED")) {
    if (std::string(text) == "random") return std::random_device{}();
    return std::strtoull(text, nullptr, 0);
  }
  return 20240 + static_cast<uint64_t>(scene);
}

// FB_MONKEY_GO_ON=1: play on after a problem and list every distinct one (the test still fails).
inline bool goOnAfterProblems() {
  const char* text = std::getenv("FB_MONKEY_GO_ON");
  return text && std::string(text) == "1";
}

}  // namespace fb::monkey
