#pragma once
// The monkey's dice: splitmix64, so that a seed gives the same stream with any standard library
// (a failing seed replays the same run in every build).
#include <cstdint>

namespace fb::monkey {

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // 0 <= result < n (n > 0).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>((next() >> 32) * n >> 32); }
  // lo <= result <= hi.
  int between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
  }
  // 0 <= result < 1.
  float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  bool chance(float p) { return unit() < p; }

 private:
  uint64_t state_;
};

}  // namespace fb::monkey
