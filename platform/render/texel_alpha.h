#pragma once
// The alpha of the art at a texel, without GL: what the player sees through a sprite, read from
// the same atlas pages (atlasN.png) and glyph page the renderer draws from.
#include <string>
#include <vector>

#include "platform/render/frame_geometry.h"
#include "platform/render/glyph_atlas.h"

namespace fb::render {

// The file of atlas page `index` in a content folder: atlas0.png, atlas1.png, ...
std::string atlasPagePath(const std::string& contentDir, int index);

class TexelAlpha {
 public:
  // Pages are read from `contentDir` the first time they are asked for; without a glyph atlas,
  // the glyph texture reads as transparent.
  TexelAlpha(std::string contentDir, const GlyphAtlas* glyphs)
      : contentDir_(std::move(contentDir)), glyphs_(glyphs) {}

  // 0 to 1 at texel (u, v) of the texture (kGlyphTexture or an atlas page), nearest texel,
  // clamped to the edge; 0 for a page that cannot be read.
  float at(int texture, float u, float v);
  // A page that could not be read, once each ("" when all could).
  std::string takeProblem();

 private:
  struct Page {
    bool tried = false;
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;  // row 0 at the top
  };
  Page& page(int index);

  std::string contentDir_;
  const GlyphAtlas* glyphs_;
  std::vector<Page> pages_;
  std::string problem_;
};

}  // namespace fb::render
