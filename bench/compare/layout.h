#pragma once
// The collider layout both sides of the trigger comparison use: 200 boxes in 50 clusters, every
// fifth one a trigger area, the first 100 moving back and forth. The boxes are a little wider
// than the steps between them, so that none touches another exactly edge to edge (whether those
// count as overlapping is down to float rounding).
#include <cmath>
#include <vector>

namespace fb::bench {

struct BoxSpec {
  float x, y, w, h;
  bool trigger;
  bool moves;
};

inline std::vector<BoxSpec> triggerLayout() {
  std::vector<BoxSpec> boxes;
  for (int n = 0; n < 200; ++n) {
    const int g = n / 9, i = n % 9;
    boxes.push_back({static_cast<float>(g % 10) * 1.7f - 8 + 0.1f * static_cast<float>(i),
                     static_cast<float>(g / 10) * 2.0f - 4 + 0.05f * static_cast<float>(i), 0.41f,
                     0.41f, n % 5 == 0, n < 100});
  }
  return boxes;
}

// `count` boxes for the scaling rows, at the same density whatever the count: on a grid of
// half a unit, in a square or in a strip two rows high; every fifth a trigger area, every
// second moving back and forth (so it passes over its neighbours).
inline std::vector<BoxSpec> scaledLayout(int count, bool strip) {
  const int columns = strip ? (count + 1) / 2 : static_cast<int>(std::ceil(std::sqrt(count)));
  std::vector<BoxSpec> boxes;
  for (int n = 0; n < count; ++n) {
    const int column = n % columns, row = n / columns;
    boxes.push_back({static_cast<float>(column) * 0.5f + 0.07f * static_cast<float>(n % 3),
                     static_cast<float>(row) * 0.5f + 0.05f * static_cast<float>(n % 4), 0.41f,
                     0.41f, n % 5 == 0, n % 2 == 0});
  }
  return boxes;
}

inline float moverOffset(int step, int n) {
  return 0.6f * std::sin(0.05f * static_cast<float>(step) + static_cast<float>(n));
}

}  // namespace fb::bench
