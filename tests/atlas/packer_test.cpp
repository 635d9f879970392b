/*
 * Packs fixed lists of image sizes into pages and checks the geometry that comes back, without
 * touching pixels. Most tests hand the sizes, options and result to expectValidPacking, which
 * checks bounds and overlap, and then add their own claim about page count, page size or page
 * order. Placements are matched to images by index, so the result must keep the input order. The
 * size lists come from formulas or literals, so a failure repeats identically.
 */
#include "tools/atlas/packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fb::atlas {
namespace {

// v & (v - 1) clears the lowest set bit, so it gives 0 when a single bit was set: 512 & 511 is 0,
// while 304 & 303 is 288. Zero would pass that test too, hence the check for v > 0.
bool isPowerOfTwo(int v) {
  return v > 0 && (v & (v - 1)) == 0;
}

// Every image lies on its page with its padding, and no two padded cells overlap.
void expectValidPacking(const std::vector<Size>& sizes, const PackOptions& options,
                        const PackResult& result) {
  // A failed ASSERT leaves this helper but not the test that called it. Here it keeps the loops
  // below from indexing past the placements.
  ASSERT_EQ(result.placements.size(), sizes.size());
  for (const Size page : result.pages) {
    EXPECT_LE(page.w, options.maxPageSize);
    EXPECT_LE(page.h, options.maxPageSize);
    if (!options.powerOfTwo) continue;
    // The maximum page size is accepted as it stands, even when it is not a power of two.
    EXPECT_TRUE(isPowerOfTwo(page.w) || page.w == options.maxPageSize) << page.w;
    EXPECT_TRUE(isPowerOfTwo(page.h) || page.h == options.maxPageSize) << page.h;
  }
  const int pad = options.padding;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Placement a = result.placements[i];
    ASSERT_GE(a.page, 0);
    ASSERT_LT(a.page, static_cast<int>(result.pages.size()));
    const Size page = result.pages[static_cast<size_t>(a.page)];
    // A placement is the corner of the image itself, and its padding lies outside that. With
    // padding 2 the smallest valid x is 2.
    EXPECT_GE(a.x - pad, 0) << "image " << i;
    EXPECT_GE(a.y - pad, 0) << "image " << i;
    EXPECT_LE(a.x + sizes[i].w + pad, page.w) << "image " << i;
    EXPECT_LE(a.y + sizes[i].h + pad, page.h) << "image " << i;
    for (size_t j = i + 1; j < sizes.size(); ++j) {
      const Placement b = result.placements[j];
      if (a.page != b.page) continue;
      // Two cells are apart when, on either axis, one ends at or before the start of the other.
      // Touching is allowed: with padding 2, an image 300 wide at x = 2 has a cell ending at 304,
      // so a neighbour on its right may start at x = 306.
      const bool apart = a.x + sizes[i].w + pad <= b.x - pad ||
                         b.x + sizes[j].w + pad <= a.x - pad ||
                         a.y + sizes[i].h + pad <= b.y - pad || b.y + sizes[j].h + pad <= a.y - pad;
      EXPECT_TRUE(apart) << "images " << i << " and " << j << " overlap";
    }
  }
}

struct PackCase {
  // Used as the suffix of the test name, so it may hold letters, digits and underscores and must
  // be unique in its table.
  std::string name;
  std::vector<Size> sizes;
  PackOptions options;
  size_t expectedPages;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of PackCase.
void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<Size> repeat(Size s, int n) {
  return std::vector<Size>(static_cast<size_t>(n), s);
}

// The remainders scatter widths over 8 to 307 and heights over 8 to 227 without a random
// generator; i = 1 gives 45 x 61. The two large pictures come last, so the packer meets them after
// the small ones.
std::vector<Size> mixed() {
  std::vector<Size> sizes;
  for (int i = 0; i < 60; ++i) sizes.push_back({8 + (i * 37) % 300, 8 + (i * 53) % 220});
  sizes.push_back({960, 542});
  sizes.push_back({1200, 760});
  return sizes;
}

// A level's art: too much for one page, with large pictures that fill a page badly.
std::vector<Size> levelArt() {
  return {{900, 510}, {900, 510}, {840, 600}, {840, 600}, {790, 450}, {790, 450},
          {744, 528}, {360, 620}, {360, 620}, {300, 300}, {300, 300}, {260, 560},
          {260, 260}, {260, 260}, {250, 250}, {180, 180}, {170, 250}, {170, 170},
          {140, 140}, {140, 140}, {140, 140}, {140, 140}, {140, 140}, {140, 140},
          {140, 140}, {130, 130}, {120, 84},  {110, 110}, {110, 90},  {100, 96},
          {80, 80},   {80, 80},   {80, 80},   {70, 100},  {70, 100},  {70, 70}};
}

class PackerTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackerTable, PlacesEveryImageInsideItsPageWithoutOverlap) {
  const PackCase& c = GetParam();
  const PackResult result = pack(c.sizes, c.options);
  EXPECT_EQ(result.pages.size(), c.expectedPages);
  expectValidPacking(c.sizes, c.options, result);
}

// Empty options mean a 2048 page and padding 2. An image of 2044 makes a cell of 2044 + 2 * 2 =
// 2048 and fills a page, which sends the 10 x 10 image to a second. In the small page case 40
// cells of 54 x 34 cover 73440 px, more than the 65536 px of one 256 page.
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
  // The cell is 304 x 104, and the next powers of two are 512 and 128. The sides are rounded
  // separately, so the page need not be square.
  const PackResult result = pack({{300, 100}}, {});
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_EQ(result.pages[0].w, 512);
  EXPECT_EQ(result.pages[0].h, 128);
  EXPECT_EQ(result.placements[0].x, 2);
  EXPECT_EQ(result.placements[0].y, 2);
}

// Takes the options by value, so the caller's copy keeps its powerOfTwo setting.
PackOptions anySize(PackOptions options = {}) {
  options.powerOfTwo = false;
  return options;
}

// A page of any size is no larger than the padded cells on it: each of its right and bottom
// edges touches one.
TEST(Packer, AnySizePagesEndAtWhatTheyHold) {
  for (const auto& sizes :
       {mixed(), levelArt(), repeat({1000, 1000}, 10), std::vector<Size>{{300, 100}}}) {
    const PackOptions options = anySize();
    const PackResult result = pack(sizes, options);
    expectValidPacking(sizes, options, result);
    // Collects the farthest padded right and bottom edge on each page. The page must equal it
    // exactly: larger would be waste, smaller would cut a cell.
    std::vector<Size> reach(result.pages.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
      const Placement at = result.placements[i];
      Size& r = reach[static_cast<size_t>(at.page)];
      r.w = std::max(r.w, at.x + sizes[i].w + options.padding);
      r.h = std::max(r.h, at.y + sizes[i].h + options.padding);
    }
    long area = 0, powerOfTwoArea = 0;
    for (size_t p = 0; p < result.pages.size(); ++p) {
      EXPECT_EQ(result.pages[p].w, reach[p].w) << "page " << p;
      EXPECT_EQ(result.pages[p].h, reach[p].h) << "page " << p;
      area += long(result.pages[p].w) * result.pages[p].h;
    }
    // Packs the same sizes again with default options as the yardstick: dropping the power-of-two
    // rule must not cost area in total.
    for (const Size page : pack(sizes, {}).pages) powerOfTwoArea += long(page.w) * page.h;
    EXPECT_LE(area, powerOfTwoArea);
  }
  const PackResult lone = pack({{300, 100}}, anySize());
  EXPECT_EQ(lone.pages[0].w, 304);
  EXPECT_EQ(lone.pages[0].h, 104);
}

TEST(Packer, TwoAnySizePagesWasteLittle) {
  const std::vector<Size> sizes = levelArt();
  const PackOptions options = anySize();
  const PackResult result = pack(sizes, options);
  expectValidPacking(sizes, options, result);
  ASSERT_EQ(result.pages.size(), 2u);
  // Cells are counted with their padding, so the limit of ten percent measures the gaps between
  // cells alone. Multiplying by 110 before dividing by 100 keeps the integer rounding below one
  // pixel.
  long cells = 0, pages = 0;
  for (const Size s : sizes) cells += long(s.w + 2 * options.padding) * (s.h + 2 * options.padding);
  for (const Size p : result.pages) pages += long(p.w) * p.h;
  // Filling a full page first and putting the rest on a second takes a fifth more than this.
  EXPECT_LT(pages, cells * 110 / 100) << pages << " px of pages for " << cells << " px of images";
}

struct GroupCase {
  std::string name;
  std::vector<Size> sizes;
  // Runs parallel to sizes: groups[i] is the group of sizes[i].
  std::vector<int> groups;
  PackOptions options;
  // The group of each page in page order, so a group that fills several pages appears several
  // times.
  std::vector<int> expectedPageGroups;
};

void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}

// Small images of three groups, given mixed up: together they would fit one page.
GroupCase interleaved(std::string name, PackOptions options) {
  GroupCase c{std::move(name), {}, {}, options, {2, 5, 7}};
  for (int i = 0; i < 30; ++i) {
    c.sizes.push_back({10 + (i * 37) % 90, 10 + (i * 53) % 70});
    // The groups first appear in the order 7, 2, 5, but the pages are expected as 2, 5, 7. This
    // shows that pages follow the group number and not the input order.
    c.groups.push_back(i % 3 == 0 ? 7 : i % 3 == 1 ? 2 : 5);
  }
  return c;
}

// One group needs three full pages; the small groups around it get pages of their own.
GroupCase overflowing(std::string name, PackOptions options) {
  // Group 3 comes first and group 0 last in the input, again against the expected page order. Ten
  // cells of 1004 px go four to a page, which gives group 1 its three pages.
  GroupCase c{std::move(name), {{8, 8}}, {3}, options, {0, 1, 1, 1, 3}};
  for (int i = 0; i < 10; ++i) {
    c.sizes.push_back({1000, 1000});
    c.groups.push_back(1);
  }
  c.sizes.push_back({20, 20});
  c.groups.push_back(0);
  return c;
}

class GroupedPacking : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupedPacking, NoPageHoldsTwoGroups) {
  const GroupCase& c = GetParam();
  const PackResult result = packGroups(c.sizes, c.groups, c.options);
  expectValidPacking(c.sizes, c.options, result);
  EXPECT_EQ(result.pageGroups, c.expectedPageGroups);
  // Guards the loop below, which uses page numbers as indexes into pageGroups.
  ASSERT_EQ(result.pageGroups.size(), result.pages.size());
  for (size_t i = 0; i < c.sizes.size(); ++i)
    EXPECT_EQ(result.pageGroups[static_cast<size_t>(result.placements[i].page)], c.groups[i])
        << "image " << i << " is on a page of another group";
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupedPacking,
                         ::testing::Values(interleaved("interleaved", {}),
                                           interleaved("interleaved_any_size", anySize()),
                                           overflowing("overflowing", {}),
                                           overflowing("overflowing_any_size", anySize())),
                         [](const auto& info) { return info.param.name; });

TEST(Packer, RejectsImagesThatCannotFitAnyPage) {
  // With padding the width is 2045 + 4 = 2049, one pixel over the page; 2044 is the largest that
  // fits.
  EXPECT_THROW(pack({{10, 10}, {2045, 20}}, {}), std::invalid_argument);
  EXPECT_THROW(pack({{0, 10}}, {}), std::invalid_argument);
  try {
    pack({{10, 10}, {3000, 20}}, {});
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    // Images count from 0, so the second one is named. The space after the number keeps "image 10"
    // from matching.
    EXPECT_NE(std::string(e.what()).find("image 1 "), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace fb::atlas
