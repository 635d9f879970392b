// Glyph atlases (baking, the build-time file pair), UTF-8 reading, text layout and the
// letterboxed view.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/render/viewport.h"

namespace fb::render {
namespace {

// Baking needs the system's font; without it these tests say so and skip.
const GlyphAtlas* systemFont() {
  static const std::optional<GlyphAtlas> atlas =
      bakeGlyphAtlasFromFile(kDefaultFontPath, 32, nullptr);
  return atlas ? &*atlas : nullptr;
}

TEST(GlyphAtlas, BakesEveryPrintableAsciiCharacter) {
  const GlyphAtlas* font = systemFont();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  for (uint32_t c = 32; c < 127; ++c) EXPECT_NE(font->find(c), nullptr) << c;
  EXPECT_NE(font->find(0x2026), nullptr);  // a non-ASCII one: the ellipsis
  EXPECT_EQ(font->find(0x4E00), nullptr);  // not asked for
  // The white block really is white, and no glyph overlaps it.
  EXPECT_EQ(font->coverage[0], 255);
  for (const Glyph& g : font->glyphs) EXPECT_GE(g.y0, font->whiteY + font->whiteSize);
}

TEST(GlyphAtlas, SurvivesTheTripThroughItsFiles) {
  const GlyphAtlas* font = systemFont();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  const auto dir = std::filesystem::path(::testing::TempDir()) / "glyph_atlas_test";
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "glyphs.png").string(), json = (dir / "glyphs.json").string();
  std::string error;
  ASSERT_TRUE(writeGlyphAtlas(*font, png, json, &error)) << error;
  const auto back = readGlyphAtlas(png, json, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->coverage, font->coverage);
  EXPECT_EQ(back->glyphs.size(), font->glyphs.size());
  EXPECT_FLOAT_EQ(back->ascent, font->ascent);
  const Glyph* a = back->find('g');
  const Glyph* b = font->find('g');
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->x0, b->x0);
  EXPECT_EQ(a->y1, b->y1);
  EXPECT_FLOAT_EQ(a->bottom, b->bottom);
  EXPECT_FLOAT_EQ(a->advance, b->advance);
}

TEST(GlyphAtlas, RefusesWhatIsNotAFont) {
  std::string error;
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(bakeGlyphAtlas(junk, 32, defaultCodepoints(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(bakeGlyphAtlasFromFile("no/such/font.ttf", 32, &error));
  EXPECT_NE(error.find("no/such/font.ttf"), std::string::npos);
}

TEST(Utf8, ReadsCodepointsAndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> codepoints;
  };
  const Case cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
      {"\xE2\x80\xA6", {0x2026}},
      {"\xF0\x9F\x94\xA7", {0x1F527}},
      {"\xE2\x80", {0xFFFD, 0xFFFD}},  // cut short at the end
      {"\xC3(", {0xFFFD, '('}},        // continuation byte missing
      {"\xFF"
       "a",
       {0xFFFD, 'a'}},  // never a lead byte
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    for (size_t pos = 0; pos < c.text.size();) got.push_back(nextCodepoint(c.text, pos));
    EXPECT_EQ(got, c.codepoints) << c.text;
  }
}

TEST(TextLayout, AlignsEachLineAndCentresTheBlock) {
  const GlyphAtlas* font = systemFont();
  if (!font) GTEST_SKIP() << kDefaultFontPath << " is not installed";
  const auto extent = [](const std::vector<GlyphQuad>& quads) {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& q : quads) {
      minX = std::min(minX, q.left);
      maxX = std::max(maxX, q.right);
      minY = std::min(minY, q.bottom);
      maxY = std::max(maxY, q.top);
    }
    return std::array<float, 4>{minX, maxX, minY, maxY};
  };
  const auto centred = extent(layoutText(*font, "HOH", TextAlign::Center));
  EXPECT_NEAR(centred[0], -centred[1], 2.0f);
  const auto left = extent(layoutText(*font, "HOH", TextAlign::Left));
  EXPECT_GE(left[0], 0.0f);
  const auto right = extent(layoutText(*font, "HOH", TextAlign::Right));
  EXPECT_LE(right[1], 0.5f);
  // Two lines: the first above the origin, the second below it, a line height apart.
  const auto lines = layoutText(*font, "H\nH", TextAlign::Center);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GT(lines[0].bottom, 0.0f);
  EXPECT_LT(lines[1].top, 0.0f);
  EXPECT_NEAR(lines[0].top - lines[1].top, font->lineHeight(), 0.01f);
  // Spaces take room but draw nothing.
  EXPECT_EQ(layoutText(*font, "H H", TextAlign::Left).size(), 2u);
}

TEST(Letterbox, KeepsTheAspectAndCentres) {
  struct Case {
    int w, h;
    Rect view;
  };
  const float aspect = 85.0f / 48.0f;
  const Case cases[] = {
      {1360, 768, {0, 0, 1360, 768}},     // exact
      {1280, 720, {2, 0, 1277, 720}},     // a little wide: bars left and right
      {1000, 1000, {0, 217, 1000, 782}},  // square: bars above and below
      {1688, 780, {153, 0, 1534, 780}},   // phone held sideways
  };
  for (const Case& c : cases) {
    const Rect r = letterbox(c.w, c.h, aspect);
    EXPECT_EQ(r.minX, c.view.minX) << c.w << "x" << c.h;
    EXPECT_EQ(r.minY, c.view.minY) << c.w << "x" << c.h;
    EXPECT_EQ(r.maxX, c.view.maxX) << c.w << "x" << c.h;
    EXPECT_EQ(r.maxY, c.view.maxY) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, StaysInsideTheSafeArea) {
  struct Case {
    const char* what;
    int w, h;
    SafeInsets safe;
    Rect view;
  };
  const float aspect = 85.0f / 48.0f;
  const Case cases[] = {
      // 640 x 360 at ratio 2 with a 44 px notch on the left: smaller, flush against the notch.
      {"notch on a 16:9 phone", 1280, 720, {88, 0, 0, 0}, {88, 23, 1280, 696}},
      {"insets on both sides", 1280, 720, {88, 0, 88, 0}, {88, 48, 1192, 671}},
      // The bars are wider than the notch: the picture stays centred and its size.
      {"notch within the bar", 1688, 780, {88, 0, 88, 0}, {153, 0, 1534, 780}},
      {"home bar below", 1360, 768, {0, 0, 0, 40}, {35, 0, 1324, 728}},
      {"insets wider than the screen are ignored", 400, 300, {300, 0, 300, 0}, {0, 37, 400, 263}},
  };
  for (const Case& c : cases) {
    const Rect r = letterbox(c.w, c.h, aspect, c.safe);
    EXPECT_EQ(r.minX, c.view.minX) << c.what;
    EXPECT_EQ(r.minY, c.view.minY) << c.what;
    EXPECT_EQ(r.maxX, c.view.maxX) << c.what;
    EXPECT_EQ(r.maxY, c.view.maxY) << c.what;
  }
}

}  // namespace
}  // namespace fb::render
