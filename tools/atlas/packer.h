#pragma once
// Places rectangles on atlas pages. Pure geometry: no pixels, no files.
#include <string>
#include <vector>

namespace fb::atlas {

struct PackOptions {
  int maxPageSize = 2048;  // a page is never wider or taller than this
  int padding = 2;         // clear pixels kept on every side of an image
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
  std::vector<Size> pages;            // each page's size, a power of two per side (or the maximum)
  std::vector<Placement> placements;  // one per input size, in input order
};

// Whether an image of this size, with its padding, fits on an empty page.
bool fitsOnPage(Size size, const PackOptions& options);

// Packs every size, starting a new page when the current one is full. Each page is the smallest
// power-of-two rectangle that holds what is left, so a small set makes one small page. Throws
// std::invalid_argument naming the index of an image that cannot fit on any page.
PackResult pack(const std::vector<Size>& sizes, const PackOptions& options);

}  // namespace fb::atlas
