/*
 * Answers how opaque a texel is by decoding atlas pages on the CPU and caching their alpha bytes.
 * at() picks the glyph coverage or a page, and page() loads that page on first use. A failed load
 * leaves an empty page that reads as transparent, plus a message that waits for takeProblem().
 */
#include "platform/render/texel_alpha.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace fb::render {

std::string atlasPagePath(const std::string& contentDir, int index) {
  return contentDir + "/atlas" + std::to_string(index) + ".png";
}

namespace {

int texelIndex(float coordinate, int size) {
  // Clamped before the conversion, which a far-off coordinate would overflow (NaN reads 0).
  if (!(coordinate > 0)) return 0;
  const float last = static_cast<float>(std::max(size - 1, 0));
  return static_cast<int>(std::floor(std::clamp(coordinate, 0.0f, last)));
}

}  // namespace

// Needs a non-negative index. The resize may move the pages, so the returned reference holds only
// until the next call.
TexelAlpha::Page& TexelAlpha::page(int index) {
  if (static_cast<size_t>(index) >= pages_.size()) pages_.resize(static_cast<size_t>(index) + 1);
  Page& p = pages_[static_cast<size_t>(index)];
  if (p.tried) return p;
  // Set before loading, so an unreadable file is not tried again on every lookup.
  p.tried = true;
  const std::string path = atlasPagePath(contentDir_, index);
  int channels = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> rgba(
      stbi_load(path.c_str(), &p.width, &p.height, &channels, 4), stbi_image_free);
  if (!rgba) {
    problem_ = "atlas page " + path + " cannot be read: " + stbi_failure_reason();
    p.width = p.height = 0;
    return p;
  }
  // Only the alpha is kept: a quarter of the page's memory.
  const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
  p.alpha.resize(count);
  // Four channels were requested from the decoder, so alpha is every fourth byte whatever the
  // file's format.
  for (size_t i = 0; i < count; ++i) p.alpha[i] = rgba.get()[4 * i + 3];
  return p;
}

float TexelAlpha::at(int texture, float u, float v) {
  if (texture == kGlyphTexture) {
    if (!glyphs_ || glyphs_->width <= 0 || glyphs_->height <= 0) return 0;
    const int x = texelIndex(u, glyphs_->width), y = texelIndex(v, glyphs_->height);
    return glyphs_->coverage[static_cast<size_t>(y) * static_cast<size_t>(glyphs_->width) +
                             static_cast<size_t>(x)] /
           255.0f;
  }
  // A negative index would turn into a huge size_t in page().
  if (texture < 0) return 0;
  const Page& p = page(texture);
  if (p.alpha.empty()) return 0;
  const int x = texelIndex(u, p.width), y = texelIndex(v, p.height);
  return p.alpha[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] /
         255.0f;
}

std::string TexelAlpha::takeProblem() {
  // Hands the message over and clears it, so it is reported once.
  return std::exchange(problem_, {});
}

}  // namespace fb::render
