#include "tools/atlas/packer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fb::atlas {
namespace {

bool isPowerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

// Every image lies on its page with its padding, and no two padded cells overlap.
void expectValidPacking(const std::vector<Size>& sizes, const PackOptions& options,
                        const PackResult& result) {
  ASSERT_EQ(result.placements.size(), sizes.size());
  for (const Size page : result.pages) {
    EXPECT_LE(page.w, options.maxPageSize);
    EXPECT_LE(page.h, options.maxPageSize);
    EXPECT_TRUE(isPowerOfTwo(page.w) || page.w == options.maxPageSize) << page.w;
    EXPECT_TRUE(isPowerOfTwo(page.h) || page.h == options.maxPageSize) << page.h;
  }
  const int pad = options.padding;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Placement a = result.placements[i];
    ASSERT_GE(a.page, 0);
    ASSERT_LT(a.page, static_cast<int>(result.pages.size()));
    const Size page = result.pages[static_cast<size_t>(a.page)];
    EXPECT_GE(a.x - pad, 0) << "image " << i;
    EXPECT_GE(a.y - pad, 0) << "image " << i;
    EXPECT_LE(a.x + sizes[i].w + pad, page.w) << "image " << i;
    EXPECT_LE(a.y + sizes[i].h + pad, page.h) << "image " << i;
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const Placement b = result.placements[j];
      if (a.page != b.page) continue;
      const bool apart = a.x + sizes[i].w + pad <= b.x - pad ||
                         b.x + sizes[j].w + pad <= a.x - pad ||
                         a.y + sizes[i].h + pad <= b.y - pad || b.y + sizes[j].h + pad <= a.y - pad;
      EXPECT_TRUE(apart) << "images " << i << " and " << j << " overlap";
    }
  }
}

struct PackCase {
  std::string name;
  std::vector<Size> sizes;
  PackOptions options;
  size_t expectedPages;
};

void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Size> repeat(Size s, int n) {
  return std::vector<Size>(static_cast<size_t>(n), s);
}

std::vector<Size> mixed() {
  std::vector<Size> sizes;
  for (int i = 0; i < 60; ++i) sizes.push_back({8 + (i * 37) % 300, 8 + (i * 53) % 220});
  sizes.push_back({960, 542});
  sizes.push_back({1200, 760});
  return sizes;
}

class PackerTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackerTable, PlacesEveryImageInsideItsPageWithoutOverlap) {
  const PackCase& c = GetParam();
  const PackResult result = pack(c.sizes, c.options);
  EXPECT_EQ(result.pages.size(), c.expectedPages);
  expectValidPacking(c.sizes, c.options, result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackerTable,
    ::testing::Values(PackCase{"one_tiny_image_gets_the_smallest_page", {{8, 8}}, {}, 1},
                      PackCase{"mixed_ui_set", mixed(), {}, 1},
                      // Cells of 1004 px: four to a 2048 page, so ten need three pages.
                      PackCase{"overflow_starts_new_pages", repeat({1000, 1000}, 10), {}, 3},
                      PackCase{"image_exactly_filling_a_page", {{2044, 2044}, {10, 10}}, {}, 2},
                      PackCase{"no_padding", repeat({64, 64}, 16), {2048, 0}, 1},
                      PackCase{"small_maximum_page", repeat({50, 30}, 40), {256, 2}, 2}),
    [](const auto& info) { return info.param.name; });

TEST(Packer, ShrinksALonePageToAPowerOfTwoThatFits) {
  const PackResult result = pack({{300, 100}}, {});
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_EQ(result.pages[0].w, 512);
  EXPECT_EQ(result.pages[0].h, 128);
  EXPECT_EQ(result.placements[0].x, 2);
  EXPECT_EQ(result.placements[0].y, 2);
}

TEST(Packer, RejectsImagesThatCannotFitAnyPage) {
  EXPECT_THROW(pack({{10, 10}, {2045, 20}}, {}), std::invalid_argument);
  EXPECT_THROW(pack({{0, 10}}, {}), std::invalid_argument);
  try {
    pack({{10, 10}, {3000, 20}}, {});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("image 1 "), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fb::atlas
