/*
 * Tests the atlas builder in two groups: plain tests work on images made in memory, while the
 * AtlasFiles tests write to and read from a temporary folder. Pixel checks go through the index:
 * an entry's page, x and y locate the copy, which is then compared with its source pixel by pixel.
 * The error tests require both the exception type and a message that names the offending input.
 */
#include "tools/atlas/atlas_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/palette_png.h"

namespace fb::atlas {
namespace {

// A picture whose every pixel is distinct within it, so a shifted or cropped copy shows.
RgbaImage pattern(int w, int h, std::uint8_t seed) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.at(x, y);
      // The factors 7 and 11 are odd, so values modulo 256 repeat only after 256 columns or rows.
      // With seed 170, x = 13 gives 261, which is stored as 5.
      p[0] = static_cast<std::uint8_t>(x * 7 + seed);
      p[1] = static_cast<std::uint8_t>(y * 11 + seed);
      p[2] = seed;
      p[3] = 255;
    }
  return img;
}

RgbaImage solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
  return img;
}

std::vector<NamedImage> sampleImages() {
  return {{"menu/play_button", pattern(42, 17, 10)},
          {"common/white", solid(8, 8, 255, 255, 255, 255)},
          {"fx/ring", pattern(16, 16, 90)},
          {"selection/card", pattern(40, 30, 170)}};
}

bool samePixel(const std::uint8_t* a, const std::uint8_t* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

TEST(AtlasBuilder, IndexPointsAtEachImagesOwnPixels) {
  const auto images = sampleImages();
  const Atlas atlas = buildAtlas(images, {});
  ASSERT_EQ(atlas.index["pages"].size(), atlas.pages.size());
  EXPECT_EQ(atlas.index["pages"][0], "atlas0.png");
  ASSERT_EQ(atlas.index["images"].size(), images.size());
  for (const NamedImage& src : images) {
    SCOPED_TRACE(src.id);
    const auto& e = atlas.index["images"].at(src.id);
    ASSERT_EQ(e["w"], src.image.w);
    ASSERT_EQ(e["h"], src.image.h);
    // at() throws on a page number out of range, so a wrong index fails the test instead of
    // reading past the vector.
    const RgbaImage& page = atlas.pages.at(e["page"].get<size_t>());
    const int x0 = e["x"], y0 = e["y"];
    for (int y = 0; y < src.image.h; ++y)
      for (int x = 0; x < src.image.w; ++x)
        ASSERT_TRUE(samePixel(page.at(x0 + x, y0 + y), src.image.at(x, y))) << x << "," << y;
    // The extruded ring repeats the edge; beyond it, the padding stays clear.
    for (int x = 0; x < src.image.w; ++x) {
      // For a picture 17 high, the ring rows are y0 - 1 and y0 + 17, and row y0 - 2 must have
      // alpha 0. Reading that row relies on each picture starting at least two pixels below the
      // page's top.
      EXPECT_TRUE(samePixel(page.at(x0 + x, y0 - 1), src.image.at(x, 0)));
      EXPECT_TRUE(samePixel(page.at(x0 + x, y0 + src.image.h), src.image.at(x, src.image.h - 1)));
      EXPECT_EQ(page.at(x0 + x, y0 - 2)[3], 0);
    }
    for (int y = 0; y < src.image.h; ++y) {
      EXPECT_TRUE(samePixel(page.at(x0 - 1, y0 + y), src.image.at(0, y)));
      EXPECT_TRUE(samePixel(page.at(x0 + src.image.w, y0 + y), src.image.at(src.image.w - 1, y)));
      EXPECT_EQ(page.at(x0 + src.image.w + 1, y0 + y)[3], 0);
    }
    // The loops above cover only the sides of the ring; its corner must repeat the picture's
    // corner pixel.
    EXPECT_TRUE(samePixel(page.at(x0 - 1, y0 - 1), src.image.at(0, 0)));
  }
}

TEST(AtlasBuilder, SameImagesInAnyOrderGiveTheSameAtlas) {
  auto images = sampleImages();
  const Atlas forward = buildAtlas(images, {});
  // The sample list is not sorted by id in either direction, so a builder that kept the input
  // order would give two different layouts here.
  std::reverse(images.begin(), images.end());
  const Atlas backward = buildAtlas(images, {});
  EXPECT_EQ(forward.index, backward.index);
  ASSERT_EQ(forward.pages.size(), backward.pages.size());
  EXPECT_EQ(forward.pages[0].pixels, backward.pages[0].pixels);
}

TEST(AtlasBuilder, TransparentRimTakesTheNeighbouringColour) {
  RgbaImage img = solid(5, 1, 0, 0, 0, 0);
  // The temporary array lives until the end of this statement, so the pointer from data() stays
  // valid during the copy.
  std::copy_n(std::array<std::uint8_t, 4>{200, 40, 10, 255}.data(), 4, img.at(2, 0));
  // Only x = 2 is opaque in this row of five. Afterwards x = 1 and x = 3 carry its colour with
  // alpha still 0, while x = 0 stays black: the colour reaches one pixel and is not passed on.
  bleedIntoTransparentRim(img);
  EXPECT_EQ(img.at(1, 0)[0], 200);
  EXPECT_EQ(img.at(3, 0)[1], 40);
  EXPECT_EQ(img.at(1, 0)[3], 0);  // still invisible
  EXPECT_EQ(img.at(0, 0)[0], 0);  // only the pixels next to visible ones change
}

TEST(AtlasBuilder, RejectsBadIdsNamingThem) {
  struct Case {
    std::vector<std::string> ids;
    // The text the message must contain. The empty id is expected as a pair of quotes, because an
    // empty search string would be found in any message.
    std::string mentioned;
  };
  for (const Case& c :
       {Case{{"menu/a", "menu/a"}, "menu/a"}, Case{{"menu/has space"}, "has space"},
        Case{{""}, "\"\""}, Case{{"/menu"}, "/menu"}, Case{{"menu//a"}, "menu//a"}}) {
    std::vector<NamedImage> images;
    // Each id gets a valid 2 x 2 picture, so the id alone can be the reason for the rejection.
    for (const auto& id : c.ids) images.push_back({id, solid(2, 2, 1, 2, 3, 255)});
    try {
      buildAtlas(images, {});
      // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL would
      // return from the test.
      ADD_FAILURE() << "accepted " << c.mentioned;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << e.what();
    }
  }
}

TEST(AtlasBuilder, EachFolderGetsPagesOfItsOwnAndSharedFoldersShareTheirs) {
  BuildOptions options;
  // The inner list is one group: its folders share pages, and the group's name joins theirs with a
  // plus sign. The other folders form groups under their own names.
  options.sharedFolders = {{"common", "fx"}};
  const Atlas atlas = buildAtlas({{"menu/play_button", pattern(42, 17, 10)},
                                  {"dslr/lens", pattern(20, 20, 30)},
                                  {"fx/ring", pattern(16, 16, 90)},
                                  {"menu/title", pattern(30, 12, 50)},
                                  {"common/white", solid(8, 8, 255, 255, 255, 255)}},
                                 options);
  // Groups are expected in name order although the input starts with a menu picture. Each fits on
  // one page here, so the position in this list is also the page number checked below.
  EXPECT_EQ(atlas.pageGroups, (std::vector<std::string>{"common+fx", "dslr", "menu"}));
  // On a const json, operator[] cannot insert and requires the key to exist, so pass only ids that
  // were built above.
  const auto pageOf = [&](const char* id) { return atlas.index["images"][id]["page"].get<int>(); };
  EXPECT_EQ(pageOf("common/white"), 0);
  EXPECT_EQ(pageOf("fx/ring"), 0);
  EXPECT_EQ(pageOf("dslr/lens"), 1);
  EXPECT_EQ(pageOf("menu/play_button"), 2);
  EXPECT_EQ(pageOf("menu/title"), 2);
  // groupOf needs no built image. The first part of the id decides, so a picture in a deeper
  // folder still belongs to fx, and a folder that is not shared is its own group.
  EXPECT_EQ(groupOf("fx/sparks/big", options), "common+fx");
  EXPECT_EQ(groupOf("loading/bar", options), "loading");
}

TEST(AtlasBuilder, RejectsAFolderSharedTwice) {
  BuildOptions options;
  // With fx in two shared lists, the group of fx/ring would be ambiguous, so the options
  // themselves must be refused.
  options.sharedFolders = {{"common", "fx"}, {"fx", "menu"}};
  try {
    buildAtlas({{"fx/ring", pattern(16, 16, 90)}}, options);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // The quotes belong to the search: they tell the folder name from the id fx/ring, which
    // contains the same letters.
    EXPECT_NE(std::string(e.what()).find("\"fx\""), std::string::npos) << e.what();
  }
}

TEST(AtlasBuilder, NamesAnImageTooBigForAPage) {
  try {
    // The picture has only 12000 pixels, so it is the width of 3000 that cannot fit, not the area.
    buildAtlas({{"menu/huge", solid(3000, 4, 0, 0, 0, 255)}}, {});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("menu/huge"), std::string::npos) << e.what();
  }
}

// Gives each test a folder named after it, so tests of this fixture do not see each other's files.
// SetUp removes what an aborted run left but does not create the folder: a test that places files
// itself must create it first, while writeAtlas is also called with the folder absent.
class AtlasFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          ("fb_atlas_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(AtlasFiles, WrittenPagesReadBackAsTheIndexSays) {
  // Few flat colours: a palette page must reproduce them exactly.
  const std::vector<NamedImage> images = {{"a/red", solid(30, 20, 230, 40, 40, 255)},
                                          {"a/glass", solid(12, 12, 120, 200, 255, 128)},
                                          {"a/white", solid(8, 8, 255, 255, 255, 255)}};
  const Atlas atlas = buildAtlas(images, {});
  // Both rounds use the same folder, so the palette round also has to replace the files of the
  // first.
  for (const bool palette : {false, true}) {
    SCOPED_TRACE(palette ? "palette" : "rgba");
    const auto written = writeAtlas(atlas, dir.string(), {palette, 90});
    ASSERT_EQ(written.size(), 1u);
    // Where palette support is unavailable, asking for it must yield a page reported as not
    // palette, and the pixel checks below still apply.
    EXPECT_EQ(written[0].palette, palette && palettePngAvailable());
    std::ifstream in(dir / "atlas.json");
    EXPECT_EQ(nlohmann::json::parse(in), atlas.index);
    const RgbaImage page = loadPng((dir / "atlas0.png").string());
    ASSERT_EQ(page.w, atlas.pages[0].w);
    ASSERT_EQ(page.h, atlas.pages[0].h);
    for (const NamedImage& src : images) {
      const auto& e = atlas.index["images"][src.id];
      for (int y = 0; y < src.image.h; ++y)
        for (int x = 0; x < src.image.w; ++x)
          ASSERT_TRUE(
              samePixel(page.at(e["x"].get<int>() + x, e["y"].get<int>() + y), src.image.at(x, y)))
              << src.id << " " << x << "," << y;
    }
  }
}

TEST_F(AtlasFiles, RemovesPagesLeftOverFromALargerAtlas) {
  std::filesystem::create_directories(dir);
  // These names continue the sequence after the single page written below, so they must go, or
  // they would pass for pages of the new atlas.
  for (const char* stale : {"atlas1.png", "atlas2.png"}) std::ofstream(dir / stale) << "old";
  std::ofstream(dir / "atlas9.png") << "not part of the sequence";
  writeAtlas(buildAtlas({{"a/b", solid(4, 4, 1, 1, 1, 255)}}, {}), dir.string());
  EXPECT_TRUE(std::filesystem::exists(dir / "atlas0.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "atlas1.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "atlas2.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "atlas.json.tmp"));
}

TEST_F(AtlasFiles, UnreadablePngIsNamed) {
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete before
  // loadPng opens it.
  std::ofstream(dir / "bad.png") << "not a png";
  try {
    loadPng((dir / "bad.png").string());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // A file that cannot be decoded is reported as runtime_error, unlike the invalid_argument for
    // bad input to buildAtlas. Neither type derives from the other, so callers must catch them
    // separately.
    EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fb::atlas
