/*
 * Fits the view to the full width, then to the full height if that came out too tall.
 */
#include "platform/render/viewport.h"

#include <algorithm>
#include <cmath>

namespace fb::render {

Rect letterbox(int framebufferWidth, int framebufferHeight, float aspect) {
  const float w = static_cast<float>(std::max(framebufferWidth, 1));
  const float h = static_cast<float>(std::max(framebufferHeight, 1));
  if (aspect <= 0) return {0, 0, w, h};
  float viewW = w, viewH = std::round(w / aspect);
  // 1000 by 500 at aspect 1.6 wants height 625, so it becomes 800 by 500 at x 100.
  if (viewH > h) {
    viewH = h;
    viewW = std::round(h * aspect);
  }
  const float x = std::floor((w - viewW) * 0.5f), y = std::floor((h - viewH) * 0.5f);
  return {x, y, x + viewW, y + viewH};
}

}  // namespace fb::render
