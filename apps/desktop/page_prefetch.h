#pragma once
// Decodes the atlas pages the first frame needs on worker threads while the window and its GL
// context come up, which take about as long; the pages are uploaded once there is a context.
#include <future>
#include <string>
#include <vector>

#include "platform/render/texture_pages.h"

namespace fb {

class World;
namespace render {
class Renderer;
}

class PagePrefetch {
 public:
  // Starts decoding every page the world would draw from now.
  PagePrefetch(World& world, const std::string& contentDir);
  // Waits for the decoding and uploads what it read, freeing each page as soon as the driver
  // has its copy; pages that failed are left to the renderer, which reports them when it first
  // needs them.
  void uploadTo(render::Renderer& renderer);

 private:
  struct Pending {
    int page;
    std::future<render::PremultipliedImage> image;
  };
  std::vector<Pending> pending_;
};

}  // namespace fb
