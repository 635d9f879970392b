#pragma once
// Places rectangles on atlas pages. Pure geometry: no pixels, no files.
#include <string>
#include <vector>

namespace fb::atlas {

struct PackOptions {
  int maxPageSize = 2048;  // a page is never wider or taller than this
  int padding = 2;         // clear pixels kept on every side of an image
  // Power-of-two sides are what mipmaps and repeating textures need. Pages drawn with neither
  // (linear filtering, clamped to the edge: fine for any size in GLES 2 and WebGL 1) may be
  // any size; then each page is the smallest rectangle found that holds its images.
  bool powerOfTwo = true;
};

struct Size {
  int w = 0, h = 0;
};

// Where one image went: its page and the page pixel of its top-left corner (padding excluded).
struct Placement {
  int page = 0;
  int x = 0, y = 0;
};

struct PackResult {
  std::vector<Size> pages;            // each page's size (see PackOptions::powerOfTwo)
  std::vector<int> pageGroups;        // the group of the images on each page
  std::vector<Placement> placements;  // one per input size, in input order
};

// Whether an image of this size, with its padding, fits on an empty page.
bool fitsOnPage(Size size, const PackOptions& options);

// Packs every size, starting a new page when the current one is full. Each page is the smallest
// page that holds what is left (a power-of-two rectangle, or any rectangle), so a small set
// makes one small page. Throws std::invalid_argument naming the index of an image that cannot
// fit on any page.
PackResult pack(const std::vector<Size>& sizes, const PackOptions& options);

// As pack(), but a page holds images of one group only: groups[i] is the group of sizes[i].
// Groups get their pages in increasing group number, so the page order never depends on the
// order of the input.
PackResult packGroups(const std::vector<Size>& sizes, const std::vector<int>& groups,
                      const PackOptions& options);

}  // namespace fb::atlas
