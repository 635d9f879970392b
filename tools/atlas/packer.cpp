#include "tools/atlas/packer.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <stdexcept>

namespace fb::atlas {
namespace {

// Page sizes to try, smallest area first; at equal area the squarer one first.
std::vector<Size> candidatePageSizes(int maxSide) {
  std::vector<int> sides;
  for (int s = 64; s < maxSide; s *= 2) sides.push_back(s);
  sides.push_back(maxSide);
  std::vector<Size> sizes;
  for (int w : sides)
    for (int h : sides) sizes.push_back({w, h});
  std::stable_sort(sizes.begin(), sizes.end(), [](Size a, Size b) {
    const long areaA = long(a.w) * a.h, areaB = long(b.w) * b.h;
    if (areaA != areaB) return areaA < areaB;
    return std::max(a.w, a.h) < std::max(b.w, b.h);
  });
  return sizes;
}

// Tries to pack `rects` into a page; returns how many fitted (their was_packed flags are set).
int packInto(Size page, std::vector<stbrp_rect>& rects) {
  stbrp_context context;
  std::vector<stbrp_node> nodes(static_cast<size_t>(page.w));
  stbrp_init_target(&context, page.w, page.h, nodes.data(), static_cast<int>(nodes.size()));
  stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
  return static_cast<int>(std::count_if(rects.begin(), rects.end(),
                                        [](const stbrp_rect& r) { return r.was_packed != 0; }));
}

}  // namespace

bool fitsOnPage(Size size, const PackOptions& options) {
  return size.w >= 1 && size.h >= 1 && size.w + 2 * options.padding <= options.maxPageSize &&
         size.h + 2 * options.padding <= options.maxPageSize;
}

PackResult pack(const std::vector<Size>& sizes, const PackOptions& options) {
  if (options.maxPageSize < 1 || options.padding < 0)
    throw std::invalid_argument("page size must be positive and padding not negative");
  std::vector<stbrp_rect> pending;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Size s = sizes[i];
    if (!fitsOnPage(s, options))
      throw std::invalid_argument("image " + std::to_string(i) + " (" + std::to_string(s.w) + "x" +
                                  std::to_string(s.h) + ") is empty or too big for a page");
    stbrp_rect r{};
    r.id = static_cast<int>(i);
    r.w = s.w + 2 * options.padding;
    r.h = s.h + 2 * options.padding;
    pending.push_back(r);
  }

  PackResult result;
  result.placements.resize(sizes.size());
  const std::vector<Size> candidates = candidatePageSizes(options.maxPageSize);
  while (!pending.empty()) {
    long pendingArea = 0;
    for (const stbrp_rect& r : pending) pendingArea += long(r.w) * r.h;
    Size chosen = candidates.back();
    for (Size c : candidates) {
      if (long(c.w) * c.h < pendingArea) continue;
      std::vector<stbrp_rect> trial = pending;
      if (packInto(c, trial) == static_cast<int>(trial.size())) {
        chosen = c;
        break;
      }
    }
    packInto(chosen, pending);
    const int page = static_cast<int>(result.pages.size());
    result.pages.push_back(chosen);
    std::vector<stbrp_rect> left;
    for (const stbrp_rect& r : pending) {
      if (r.was_packed) {
        result.placements[static_cast<size_t>(r.id)] = {page, r.x + options.padding,
                                                        r.y + options.padding};
      } else {
        stbrp_rect again = r;
        again.was_packed = 0;
        left.push_back(again);
      }
    }
    pending = std::move(left);
  }
  return result;
}

}  // namespace fb::atlas
