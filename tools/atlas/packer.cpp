#include "tools/atlas/packer.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace fb::atlas {
namespace {

// Smaller area first; at equal area the squarer page first.
bool smallerPage(Size a, Size b) {
  const long areaA = long(a.w) * a.h, areaB = long(b.w) * b.h;
  if (areaA != areaB) return areaA < areaB;
  return std::max(a.w, a.h) < std::max(b.w, b.h);
}

// Power-of-two page sizes to try, smallest first.
std::vector<Size> candidatePageSizes(int maxSide) {
  std::vector<int> sides;
  for (int s = 64; s < maxSide; s *= 2) sides.push_back(s);
  sides.push_back(maxSide);
  std::vector<Size> sizes;
  for (int w : sides)
    for (int h : sides) sizes.push_back({w, h});
  std::stable_sort(sizes.begin(), sizes.end(), smallerPage);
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

bool allPacked(const std::vector<stbrp_rect>& rects) {
  return std::all_of(rects.begin(), rects.end(),
                     [](const stbrp_rect& r) { return r.was_packed != 0; });
}

// The corner of the packed rectangles farthest from the origin: the least page that holds them.
Size extentOfPacked(const std::vector<stbrp_rect>& rects) {
  Size extent;
  for (const stbrp_rect& r : rects) {
    if (!r.was_packed) continue;
    extent.w = std::max(extent.w, r.x + r.w);
    extent.h = std::max(extent.h, r.y + r.h);
  }
  return extent;
}

struct TightPacking {
  Size page;
  std::vector<stbrp_rect> rects;  // placed on it
};

// The smallest page of any size that holds every rectangle, if one no larger than the maximum
// does. The skyline packer places each rectangle as low as it can whatever the page height, so
// one pack per page width, on a page of the greatest height, gives the height that width needs.
std::optional<TightPacking> smallestAnySizePage(const std::vector<stbrp_rect>& rects, int maxSide) {
  long area = 0;
  int widest = 1;
  for (const stbrp_rect& r : rects) {
    area += long(r.w) * r.h;
    widest = std::max(widest, int(r.w));
  }
  std::optional<TightPacking> best;
  for (int w = widest; w <= maxSide; ++w) {
    if (long(w) * maxSide < area) continue;
    std::vector<stbrp_rect> trial = rects;
    packInto({w, maxSide}, trial);
    if (!allPacked(trial)) continue;
    const Size extent = extentOfPacked(trial);
    if (!best || smallerPage(extent, best->page)) best = TightPacking{extent, std::move(trial)};
  }
  return best;
}

long areaOf(const std::vector<stbrp_rect>& rects, bool packed) {
  long area = 0;
  for (const stbrp_rect& r : rects)
    if ((r.was_packed != 0) == packed) area += long(r.w) * r.h;
  return area;
}

// For what needs two pages: the first page's part, packed within some bounds, such that it and
// the rest on a page of its own take the least area. Large images fill a full page badly, so
// two pages of middling size often waste much less than a full one and a small one. Nothing
// when no bounds tried leave a rest that fits one page.
std::optional<TightPacking> bestFirstOfTwoPages(const std::vector<stbrp_rect>& rects, int maxSide) {
  const int step = std::max(1, maxSide / 32);
  std::optional<TightPacking> best;
  long bestTotal = 0;
  for (int w = maxSide; w >= maxSide / 2; w -= step) {
    for (int h = maxSide; h >= maxSide / 2; h -= step) {
      std::vector<stbrp_rect> first = rects;
      packInto({w, h}, first);
      const Size extent = extentOfPacked(first);
      const long firstArea = long(extent.w) * extent.h;
      // The rest needs at least its own area: skip the tight search when that cannot win.
      if (best && firstArea + areaOf(first, false) >= bestTotal) continue;
      std::vector<stbrp_rect> rest;
      for (const stbrp_rect& r : first)
        if (!r.was_packed) rest.push_back(r);
      if (rest.empty()) continue;
      const std::optional<TightPacking> second = smallestAnySizePage(rest, maxSide);
      if (!second) continue;
      const long total = firstArea + long(second->page.w) * second->page.h;
      if (!best || total < bestTotal) {
        best = TightPacking{extent, std::move(first)};
        bestTotal = total;
      }
    }
  }
  return best;
}

// The page for the next part of `pending`: the smallest one that takes all of it, else a page
// of the maximum size, which takes what fits. Leaves `pending` packed on it.
Size choosePage(std::vector<stbrp_rect>& pending, const std::vector<Size>& candidates,
                const PackOptions& options) {
  if (!options.powerOfTwo) {
    const int maxSide = options.maxPageSize;
    std::optional<TightPacking> page = smallestAnySizePage(pending, maxSide);
    if (!page) page = bestFirstOfTwoPages(pending, maxSide);
    if (page) {
      pending = std::move(page->rects);
      return page->page;
    }
    // More than two pages' worth: fill a full one and cut it down to what it holds.
    packInto({maxSide, maxSide}, pending);
    return extentOfPacked(pending);
  }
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
  return chosen;
}

}  // namespace

bool fitsOnPage(Size size, const PackOptions& options) {
  return size.w >= 1 && size.h >= 1 && size.w + 2 * options.padding <= options.maxPageSize &&
         size.h + 2 * options.padding <= options.maxPageSize;
}

PackResult pack(const std::vector<Size>& sizes, const PackOptions& options) {
  return packGroups(sizes, std::vector<int>(sizes.size(), 0), options);
}

PackResult packGroups(const std::vector<Size>& sizes, const std::vector<int>& groups,
                      const PackOptions& options) {
  if (options.maxPageSize < 1 || options.padding < 0)
    throw std::invalid_argument("page size must be positive and padding not negative");
  if (groups.size() != sizes.size()) throw std::invalid_argument("every image needs a group");
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Size s = sizes[i];
    if (!fitsOnPage(s, options))
      throw std::invalid_argument("image " + std::to_string(i) + " (" + std::to_string(s.w) + "x" +
                                  std::to_string(s.h) + ") is empty or too big for a page");
  }

  PackResult result;
  result.placements.resize(sizes.size());
  const std::vector<Size> candidates = candidatePageSizes(options.maxPageSize);
  for (const int group : std::set<int>(groups.begin(), groups.end())) {
    std::vector<stbrp_rect> pending;
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (groups[i] != group) continue;
      stbrp_rect r{};
      r.id = static_cast<int>(i);
      r.w = sizes[i].w + 2 * options.padding;
      r.h = sizes[i].h + 2 * options.padding;
      pending.push_back(r);
    }
    while (!pending.empty()) {
      const Size chosen = choosePage(pending, candidates, options);
      const int page = static_cast<int>(result.pages.size());
      result.pages.push_back(chosen);
      result.pageGroups.push_back(group);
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
  }
  return result;
}

}  // namespace fb::atlas
