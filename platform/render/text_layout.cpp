/*
 * Places glyphs in two passes: the text is cut into lines, whose count fixes the first baseline,
 * then each line is measured to find its starting pen position and walked again to emit quads.
 * Both walks pick glyphs through glyphFor, so the measured width matches what is placed.
 */
#include "platform/render/text_layout.h"

namespace fb::render {
namespace {

// Null when the atlas has neither the character nor a fallback; such a character takes no width.
const Glyph* glyphFor(const GlyphAtlas& atlas, uint32_t cp) {
  if (const Glyph* g = atlas.find(cp)) return g;
  if (const Glyph* g = atlas.find(0xFFFD)) return g;
  return atlas.find('?');
}

}  // namespace

std::vector<GlyphQuad> layoutText(const GlyphAtlas& atlas, std::string_view text, TextAlign align) {
  std::vector<GlyphQuad> out;
  // Lines first, for their widths and the block's height.
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float lineHeight = atlas.lineHeight();
  const float blockHeight =
      (atlas.ascent - atlas.descent) + lineHeight * static_cast<float>(lines.size() - 1);
  // With ascent 8, descent -2, line height 12 and two lines, the block is 22 high and the
  // baselines are 3 and -9, spanning 11 to -11.
  float baseline = blockHeight * 0.5f - atlas.ascent;  // y up

  for (std::string_view line : lines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    float width = 0;
    for (size_t pos = 0; pos < line.size();)
      if (const Glyph* g = glyphFor(atlas, nextCodepoint(line, pos))) width += g->advance;
    float pen = align == TextAlign::Left ? 0 : align == TextAlign::Center ? -width * 0.5f : -width;
    for (size_t pos = 0; pos < line.size();) {
      const Glyph* g = glyphFor(atlas, nextCodepoint(line, pos));
      if (!g) continue;
      // A glyph with an empty texel box gets no quad but still moves the pen.
      if (g->x1 > g->x0 && g->y1 > g->y0) {
        out.push_back({pen + g->left, baseline - g->top, pen + g->right, baseline - g->bottom,
                       g->x0, g->y0, g->x1, g->y1});
      }
      pen += g->advance;
    }
    baseline -= lineHeight;
  }
  return out;
}

}  // namespace fb::render
