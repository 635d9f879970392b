#include "apps/desktop/page_prefetch.h"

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
  for (Pending& p : pending_) {
    const render::PremultipliedImage image = p.image.get();
    if (image) renderer.pages().upload(p.page, image);
  }
  pending_.clear();
}

}  // namespace fb
