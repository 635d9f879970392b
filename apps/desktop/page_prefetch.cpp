#include "apps/desktop/page_prefetch.h"

#include <malloc.h>

#include <algorithm>

#include "platform/render/renderer.h"
#include "platform/render/scene_batcher.h"
#include "platform/world.h"

namespace fb {

PagePrefetch::PagePrefetch(World& world, const std::string& contentDir) {
  render::SceneBatcher batcher;
  render::FrameGeometry geometry;
  batcher.build(world, geometry);
  std::vector<int> pages;
  for (const render::Batch& b : geometry.batches())
    if (b.texture >= 0 && std::find(pages.begin(), pages.end(), b.texture) == pages.end())
      pages.push_back(b.texture);
  for (int page : pages) {
    pending_.push_back({page, std::async(std::launch::async, [contentDir, page] {
                          return render::PremultipliedImage::load(
                              render::atlasPagePath(contentDir, page), nullptr);
                        })});
  }
}

void PagePrefetch::uploadTo(render::Renderer& renderer) {
  std::vector<std::pair<int, render::PremultipliedImage>> decoded;
  for (Pending& p : pending_) decoded.emplace_back(p.page, p.image.get());
  pending_.clear();
  // Largest first, each freed as soon as the driver has its copy: the next, smaller page's copy
  // then fits in the memory just freed, which is already mapped, instead of fresh memory the
  // system maps in one page at a time (see main.cpp).
  std::sort(decoded.begin(), decoded.end(), [](const auto& a, const auto& b) {
    return a.second.byteCount() > b.second.byteCount();
  });
  for (auto& [page, image] : decoded) {
    if (image) renderer.pages().upload(page, image);
    image = {};
  }
  // The largest page's memory is left over, mapped but free: given back now, it is not still
  // held when the first frame's drawing asks the system for more.
  malloc_trim(0);
}

}  // namespace fb
