// Which parts of a frame are drawn again: every change of a shape, its order or the framebuffer
// shows up as damage, and a frame like the last shows none.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/frame_damage.h"

namespace fb::render {
namespace {

// Feeds pairs of frames made of textured squares to FrameDamage and compares the rectangles it
// reports with expected ones. Squares become FrameGeometry, and the FrameDamage object carries
// what it knows of the last frame from one update to the next, so the order of updates matters.
// Most tests go through a helper that primes it with a first frame and returns the damage of the
// second; the last test calls update directly to change the size and invalidate.
struct Quad {
  int texture;
  float x, y, size;
  uint8_t alpha = 255;
};

// Corners run from the top left through top right and bottom right to bottom left. Colour and
// texture coordinates are the same for every square, so two squares differ only by texture,
// position, size or alpha. Clearing first lets one geometry object serve successive frames.
void fill(FrameGeometry& g, const std::vector<Quad>& quads) {
  g.clear();
  for (const Quad& q : quads) {
    const Vertex corners[4] = {{q.x, q.y, 0, 0, 255, 255, 255, q.alpha},
                               {q.x + q.size, q.y, 1, 0, 255, 255, 255, q.alpha},
                               {q.x + q.size, q.y + q.size, 1, 1, 255, 255, 255, q.alpha},
                               {q.x, q.y + q.size, 0, 1, 255, 255, 255, q.alpha}};
    g.addQuad(q.texture, corners);
  }
  g.finish();
}

std::vector<PixelRect> damageBetween(const std::vector<Quad>& before,
                                     const std::vector<Quad>& after, int tile = 1) {
  // The same geometry is refilled for the second frame, so the comparison has to rest on what
  // FrameDamage kept from the first update.
  FrameGeometry g;
  FrameDamage damage(tile);
  fill(g, before);
  EXPECT_EQ(damage.update(g, 200, 100), (std::vector<PixelRect>{{0, 0, 200, 100}}))
      << "the first frame is drawn whole";
  fill(g, after);
  std::vector<PixelRect> rects = damage.update(g, 200, 100);
  // Sorting by x, then y, makes the result independent of the order update reports in; expected
  // lists with several rectangles must be written in that order.
  std::sort(rects.begin(), rects.end(), [](const PixelRect& p, const PixelRect& q) {
    return p.x != q.x ? p.x < q.x : p.y < q.y;
  });
  return rects;
}

TEST(FrameDamage, ReportsWhatChangedAndWhereItWas) {
  const Quad a{0, 10, 10, 20}, b{0, 100, 10, 20}, c{1, 150, 50, 10};
  struct Case {
    const char* what;
    std::vector<Quad> before, after;
    std::vector<PixelRect> damage;
  };
  // Expected rectangles are one pixel larger on each side than the squares. The square at 100, 10
  // of size 20 gives 99, 9, 22, 22; moved down to y 30, the union spans 10 to 50, so the height is
  // 42.
  const Case cases[] = {
      {"the same frame", {a, b, c}, {a, b, c}, {}},
      {"nothing drawn, twice", {}, {}, {}},
      {"a shape moved: where it was and where it is",
       {a, b},
       {a, {0, 100, 30, 20}},
       {{99, 9, 22, 42}}},
      {"a shape went", {a, b, c}, {a, c}, {{99, 9, 22, 22}}},
      {"a shape came between others", {a, c}, {a, b, c}, {{99, 9, 22, 22}}},
      {"a shape faded", {a, b}, {a, {0, 100, 10, 20, 128}}, {{99, 9, 22, 22}}},
      {"the same place from another page", {a, b}, {a, {1, 100, 10, 20}}, {{99, 9, 22, 22}}},
      {"two overlapping shapes swapped in the order: the one that moved is drawn again",
       {a, {0, 20, 20, 20}},
       {{0, 20, 20, 20}, a},
       {{9, 9, 22, 22}}},
      {"two changes far apart stay apart",
       {a, c},
       {{0, 10, 12, 20}, {1, 150, 52, 10}},
       {{9, 9, 22, 24}, {149, 49, 12, 14}}},
      {"damage is clipped to the framebuffer", {a}, {{0, 190, 90, 20}, a}, {{189, 89, 11, 11}}},
  };
  for (const Case& c : cases) EXPECT_EQ(damageBetween(c.before, c.after), c.damage) << c.what;
}

TEST(FrameDamage, DamageCoversWholeTilesCountedFromTheBottom) {
  // 200 x 100 in tiles of 64 from the bottom-left corner: rows from the top 0-36, 36-100.
  EXPECT_EQ(damageBetween({{0, 10, 10, 20}}, {}, 64), (std::vector<PixelRect>{{0, 0, 64, 36}}));
  // With its margin this square spans 69 to 81 across and 39 to 51 down, which lies in the second
  // column and the lower row, hence 64, 36, 64, 64.
  EXPECT_EQ(damageBetween({{0, 70, 40, 10}}, {}, 64), (std::vector<PixelRect>{{64, 36, 64, 64}}));
}

TEST(FrameDamage, SameShapeTwiceKeepsOnlyOneWhenOneGoes) {
  // Two copies of one sprite on top of each other (a doubled alpha): one going changes the
  // picture although a shape just like it is still there.
  const Quad a{0, 10, 10, 20, 100};
  EXPECT_EQ(damageBetween({a, a}, {a}), (std::vector<PixelRect>{{9, 9, 22, 22}}));
}

TEST(FrameDamage, ManyChangesAreMergedIntoAFew) {
  std::vector<Quad> before, after;
  // Nine squares of 5 pixels, 20 apart, each move from y 0 to y 50, which makes 18 separate places
  // to redraw.
  for (int i = 0; i < 9; ++i) {
    before.push_back({0, 20.0f * i, 0, 5});
    after.push_back({0, 20.0f * i, 50, 5});
  }
  const std::vector<PixelRect> damage = damageBetween(before, after);
  EXPECT_LE(damage.size(), FrameDamage::kMaxRects);
  // Everything that changed is inside one of them.
  for (const Quad& q : before)
    for (float y : {q.y, 50.0f}) {
      // A square must lie wholly within one rectangle; being covered by two together does not
      // count.
      bool covered = false;
      for (const PixelRect& r : damage)
        covered |=
            r.x <= q.x && q.x + q.size <= r.x + r.width && r.y <= y && y + q.size <= r.y + r.height;
      EXPECT_TRUE(covered) << "the square at " << q.x << ", " << y;
    }
}

TEST(FrameDamage, NewSizeOrInvalidateDrawsEverything) {
  FrameGeometry g;
  FrameDamage damage(1);
  fill(g, {{0, 10, 10, 20}});
  // This first update only primes the state, so the next one differs from it in framebuffer width
  // alone.
  damage.update(g, 200, 100);
  EXPECT_EQ(damage.update(g, 300, 100), (std::vector<PixelRect>{{0, 0, 300, 100}}));
  EXPECT_TRUE(damage.update(g, 300, 100).empty());
  damage.invalidate();
  EXPECT_EQ(damage.update(g, 300, 100), (std::vector<PixelRect>{{0, 0, 300, 100}}));
}

}  // namespace
}  // namespace fb::render
