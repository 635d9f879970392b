#include "platform/render/viewport.h"

#include <algorithm>
#include <cmath>

namespace fb::render {
namespace {

// The start of a span of `size` centred on `extent`, moved the least to lie within
// [low, high - size]; where it cannot, it starts at `low`.
float placeWithin(float extent, float size, float low, float high) {
  const float centred = std::floor((extent - size) * 0.5f);
  const float first = std::ceil(low), last = std::floor(high - size);
  return std::max(first, std::min(centred, last));
}

}  // namespace

Rect letterbox(int framebufferWidth, int framebufferHeight, float aspect, SafeInsets safe) {
  const float w = static_cast<float>(std::max(framebufferWidth, 1));
  const float h = static_cast<float>(std::max(framebufferHeight, 1));
  // Insets that would leave no room at all are ignored rather than hiding the game.
  const float left = std::max(safe.left, 0.0f), right = std::max(safe.right, 0.0f);
  const float top = std::max(safe.top, 0.0f), bottom = std::max(safe.bottom, 0.0f);
  const bool roomAcross = w - left - right >= 1, roomDown = h - top - bottom >= 1;
  const float minX = roomAcross ? left : 0, maxX = roomAcross ? w - right : w;
  const float minY = roomDown ? top : 0, maxY = roomDown ? h - bottom : h;
  if (aspect <= 0) return {minX, minY, maxX, maxY};
  const float safeW = std::floor(maxX) - std::ceil(minX),
              safeH = std::floor(maxY) - std::ceil(minY);
  float viewW = safeW, viewH = std::round(safeW / aspect);
  if (viewH > safeH) {
    viewH = safeH;
    viewW = std::round(safeH * aspect);
  }
  const float x = placeWithin(w, viewW, minX, maxX), y = placeWithin(h, viewH, minY, maxY);
  return {x, y, x + viewW, y + viewH};
}

}  // namespace fb::render
