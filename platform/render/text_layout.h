#pragma once
// Lays a text out in the glyph atlas's pixels around the text object's origin: lines split at
// '\n', each line aligned left from, centred on or ending at the origin, the block centred
// vertically. y is up, like the spaces texts live in.
#include <string_view>
#include <vector>

#include "platform/render/glyph_atlas.h"

namespace fb::render {

enum class TextAlign { Left, Center, Right };

struct GlyphQuad {
  float left = 0, top = 0, right = 0, bottom = 0;  // top > bottom (y up)
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // texels
};

std::vector<GlyphQuad> layoutText(const GlyphAtlas& atlas, std::string_view text, TextAlign align);

}  // namespace fb::render
