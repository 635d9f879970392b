/*
 * Converts points between screen pixels, where y grows downward, and world or canvas units, where
 * y grows upward from the viewport's centre. Viewport heights below one pixel count as one, so
 * screen conversions never divide by zero.
 */
#include "platform/world.h"

namespace fb {

Vec2 Camera::screenToWorld(Vec2 screen) const {
  const Vec2 c = viewport.center();
  // With halfHeight 5 and a viewport 1000 pixels high, 100 pixels above centre gives y = 1.
  const float unitsPerPixel = (2 * halfHeight) / std::max(viewport.height(), 1.0f);
  return {(screen.x - c.x) * unitsPerPixel, (c.y - screen.y) * unitsPerPixel};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
  const Vec2 c = viewport.center();
  const float pixelsPerUnit = std::max(viewport.height(), 1.0f) / (2 * halfHeight);
  return {c.x + world.x * pixelsPerUnit, c.y - world.y * pixelsPerUnit};
}

Vec2 CanvasSpace::screenToCanvas(const Camera& cam, Vec2 screen) {
  const Vec2 c = cam.viewport.center();
  const float scale = std::max(cam.viewport.height(), 1.0f) / kHeight;
  return {(screen.x - c.x) / scale, (c.y - screen.y) / scale};
}

Vec2 CanvasSpace::canvasToScreen(const Camera& cam, Vec2 canvas) {
  const Vec2 c = cam.viewport.center();
  const float scale = std::max(cam.viewport.height(), 1.0f) / kHeight;
  return {c.x + canvas.x * scale, c.y - canvas.y * scale};
}

}  // namespace fb
