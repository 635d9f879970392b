// Checks the atlas the build made from content/art: every SVG is in it, at its own size, on a
// page that exists, where its picture really is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "tools/atlas/pixels.h"

namespace fs = std::filesystem;

namespace fb::atlas {
namespace {

class ContentAtlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(fs::path(FB_ATLAS_OUTPUT_DIR) / "atlas.json");
    ASSERT_TRUE(in) << "no atlas.json in " << FB_ATLAS_OUTPUT_DIR;
    index = nlohmann::json::parse(in);
    pages.clear();
    for (const auto& name : index.at("pages"))
      pages.push_back(loadPng((fs::path(FB_ATLAS_OUTPUT_DIR) / name.get<std::string>()).string()));
  }
  static nlohmann::json index;
  static std::vector<RgbaImage> pages;
};
nlohmann::json ContentAtlas::index;
std::vector<RgbaImage> ContentAtlas::pages;

TEST_F(ContentAtlas, HoldsExactlyTheSvgsOfTheArtFolder) {
  std::set<std::string> svgIds, atlasIds;
  for (const auto& entry : fs::recursive_directory_iterator(FB_ATLAS_SOURCE_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    std::string id =
        fs::relative(entry.path(), FB_ATLAS_SOURCE_DIR).replace_extension().generic_string();
    svgIds.insert(id);
  }
  for (const auto& [id, e] : index.at("images").items()) atlasIds.insert(id);
  EXPECT_EQ(svgIds, atlasIds);
}

TEST_F(ContentAtlas, ImagesSitOnTheirPagesWithoutOverlapping) {
  struct Cell {
    std::string id;
    int page, x, y, w, h;
  };
  std::vector<Cell> cells;
  for (const auto& [id, e] : index.at("images").items())
    cells.push_back({id, e.at("page"), e.at("x"), e.at("y"), e.at("w"), e.at("h")});
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& a = cells[i];
    ASSERT_GE(a.page, 0) << a.id;
    ASSERT_LT(a.page, static_cast<int>(pages.size())) << a.id;
    const RgbaImage& page = pages[static_cast<size_t>(a.page)];
    EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w + 1 <= page.w && a.y + a.h + 1 <= page.h)
        << a.id << " leaves its page";
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const Cell& b = cells[j];
      // One clear pixel at least between the extruded rings of two neighbours.
      const bool apart = b.page != a.page || a.x + a.w + 1 < b.x - 1 || b.x + b.w + 1 < a.x - 1 ||
                         a.y + a.h + 1 < b.y - 1 || b.y + b.h + 1 < a.y - 1;
      EXPECT_TRUE(apart) << a.id << " and " << b.id << " touch";
    }
  }
}

// A scene uploads the pages of the folders it draws from: a page holds the images of one folder,
// or of the folders shared by several scenes, and nothing else.
TEST_F(ContentAtlas, NoPageMixesFolders) {
  std::set<std::string> shared;
  std::istringstream list(FB_ATLAS_SHARED_FOLDERS);
  for (std::string folder; std::getline(list, folder, ',');) shared.insert(folder);
  std::vector<std::set<std::string>> groupsOnPage(pages.size());
  for (const auto& [id, e] : index.at("images").items()) {
    const std::string folder = id.substr(0, id.find('/'));
    groupsOnPage.at(e.at("page").get<size_t>()).insert(shared.count(folder) ? "shared" : folder);
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    std::string groups;
    for (const std::string& g : groupsOnPage[p]) groups += " " + g;
    EXPECT_EQ(groupsOnPage[p].size(), 1u) << "page " << p << " holds" << groups;
  }
}

// Mean difference per channel (0-255, premultiplied, so the colour of invisible pixels does
// not count) between a rasterised picture and the page area at (x0, y0).
double meanDifference(const RgbaImage& src, const RgbaImage& page, int x0, int y0) {
  double diff = 0;
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      const std::uint8_t* s = src.at(x, y);
      const std::uint8_t* p = page.at(x0 + x, y0 + y);
      for (int c = 0; c < 3; ++c) diff += std::abs(s[c] * s[3] - p[c] * p[3]) / 255.0;
      diff += std::abs(s[3] - p[3]);
    }
  return diff / (4.0 * src.w * src.h);
}

// Palette pages are close to, not equal to, the rasterised pictures (quantisation noise stays
// under about 2.5 here), so the picture must match its entry better than the same area moved
// by one pixel, and well overall.
TEST_F(ContentAtlas, EachEntryShowsItsRasterisedPicture) {
  for (const auto& [id, e] : index.at("images").items()) {
    SCOPED_TRACE(id);
    const RgbaImage src = loadPng((fs::path(FB_ATLAS_PNG_DIR) / (id + ".png")).string());
    ASSERT_EQ(e.at("w").get<int>(), src.w);
    ASSERT_EQ(e.at("h").get<int>(), src.h);
    const RgbaImage& page = pages.at(e.at("page").get<size_t>());
    const int x0 = e.at("x"), y0 = e.at("y");
    const double here = meanDifference(src, page, x0, y0);
    EXPECT_LT(here, 4.0);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_LE(here, meanDifference(src, page, x0 + dx, y0 + dy) + 0.01)
          << "matches better moved by " << dx << "," << dy;
  }
}

}  // namespace
}  // namespace fb::atlas
