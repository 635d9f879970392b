// The trigger pass's broadphase finds exactly the pairs a test of every trigger against every
// box finds, whatever the boxes' sizes and spread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "platform/broadphase.h"

namespace fb {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// The slow reference: about n * n overlap tests. Pairs come out ordered by trigger, then by other,
// so they need no sorting, and two overlapping triggers give both (i, j) and (j, i).
Pairs everyPair(const std::vector<BroadphaseBox>& boxes) {
  Pairs pairs;
  for (uint32_t i = 0; i < boxes.size(); ++i)
    for (uint32_t j = 0; j < boxes.size(); ++j)
      if (i != j && boxes[i].trigger && boxes[i].box.overlaps(boxes[j].box))
        pairs.push_back({i, j});
  return pairs;
}

// Sorting makes the order of findPairs irrelevant, but duplicates stay in, so a pair reported
// twice fails the comparison.
Pairs found(Broadphase& broadphase, const std::vector<BroadphaseBox>& boxes) {
  Pairs pairs;
  for (const BroadphasePair& p : broadphase.findPairs(boxes)) pairs.push_back({p.trigger, p.other});
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Takes a corner and a size, while the box itself stores its two extreme corners.
BroadphaseBox box(float x, float y, float w, float h, bool trigger) {
  return {{x, y, x + w, y + h}, trigger};
}

TEST(Broadphase, FindsWhatTestingEveryPairFinds) {
  struct Layout {
    const char* what;
    float spread;            // boxes lie in a square this wide
    float stripHeight;       // > 0: in a strip this high instead
    float minSide, maxSide;  // their sides
    float largeShare;        // this share of them 40 times larger
  };
  const Layout layouts[] = {
      {"a dense square", 20, 0, 0.3f, 0.6f, 0},
      {"a strip along x", 200, 0.5f, 0.3f, 0.6f, 0},
      {"sizes from points to wide", 20, 0, 0, 3, 0},
      {"some boxes much larger than the rest", 20, 0, 0.2f, 0.4f, 0.1f},
      {"two clusters far apart", 1e6f, 0, 0.5f, 1, 0},
  };
  // The fixed seed repeats the same boxes on every run; the layouts draw from it in turn, so
  // changing one also changes those after it.
  std::mt19937 random(7);
  for (const Layout& l : layouts) {
    std::uniform_real_distribution<float> along(0, l.spread),
        across(0, l.stripHeight > 0 ? l.stripHeight : l.spread);
    std::uniform_real_distribution<float> side(l.minSide, l.maxSide), chance(0, 1);
    std::vector<BroadphaseBox> boxes;
    for (int n = 0; n < 400; ++n) {
      float x = along(random), y = across(random);
      // The comma puts both assignments under the condition. Positions up to 1e6 shrink to 0..10,
      // then odd boxes move 1e6 along x, leaving two small clusters with a huge gap.
      if (l.spread > 1e5f) x = (n % 2) * l.spread + x * 1e-5f, y *= 1e-5f;
      float w = side(random), h = side(random);
      // With sides of 0.2 to 0.4, the enlarged ones measure 8 to 16 in a square of 20.
      if (chance(random) < l.largeShare) w *= 40, h *= 40;
      // Every fifth box is a trigger, 80 of 400; as 5 is odd they alternate between even and odd
      // n, so both clusters get some.
      boxes.push_back(box(x, y, w, h, n % 5 == 0));
    }
    Broadphase broadphase;
    const Pairs expected = everyPair(boxes);
    EXPECT_EQ(found(broadphase, boxes), expected) << l.what;
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(expected.empty()) << l.what << ": the layout should have overlaps";
    // Again after every box moved: nothing is kept from the last step.
    for (BroadphaseBox& b : boxes) b.box.minX += 0.25f, b.box.maxX += 0.25f;
    // The expected pairs are computed anew, since rounding in the shift can change whether two
    // boxes just touch.
    EXPECT_EQ(found(broadphase, boxes), everyPair(boxes)) << l.what << ", moved";
  }
}

TEST(Broadphase, EdgeCases) {
  // NaN compares false with every number, so it has no place in a sorted order or a grid cell.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::vector<BroadphaseBox> boxes;
  };
  const Case cases[] = {
      {"boxes that only touch at an edge overlap",
       {box(0, 0, 1, 1, true), box(1, 0, 1, 1, false), box(0, 1, 1, 1, false)}},
      {"two triggers see each other", {box(0, 0, 1, 1, true), box(0.5f, 0.5f, 1, 1, true)}},
      {"the same box twice", {box(2, 2, 1, 1, true), box(2, 2, 1, 1, false)}},
      {"boxes of no size at one point", {box(3, 3, 0, 0, true), box(3, 3, 0, 0, false)}},
      {"a box that is not a number is met by nothing",
       {box(0, 0, 1, 1, true), {{nan, nan, nan, nan}, false}, {{nan, 0, 1, 1}, true}}},
      {"no trigger at all", {box(0, 0, 1, 1, false), box(0, 0, 1, 1, false)}},
      {"one box", {box(0, 0, 1, 1, true)}},
  };
  for (const Case& c : cases) {
    Broadphase broadphase;
    // The expectation comes from the overlap test itself; the case's text only labels a failure.
    EXPECT_EQ(found(broadphase, c.boxes), everyPair(c.boxes)) << c.what;
  }
}

}  // namespace
}  // namespace fb
