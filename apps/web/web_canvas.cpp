/*
 * Makes the WebGL context on the canvas, sizes the canvas's back buffer and converts between CSS
 * pixels and back-buffer pixels. create() ends with a first fitToPage(), and later calls to
 * fitToPage() follow changes of the page. The conversions and the safe insets use the sizes that
 * fitToPage() recorded last, so they are only as fresh as that call.
 */
#include "apps/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// The page's style names each inset as a custom property (--safe-left, ...), in CSS pixels.
// clang-format off
EM_JS(double, fb_safe_inset, (const char* side), {
  var value = getComputedStyle(document.documentElement).getPropertyValue("--safe-" + UTF8ToString(side));
  return parseFloat(value) || 0;
});
// clang-format on

namespace fb::web {

render::SafeInsets WebCanvas::safeInsets() const {
  // Insets are distances from an edge, not points, but toPixels() only scales, so it serves for
  // both pairs.
  const Vec2 topLeft = toPixels(fb_safe_inset("left"), fb_safe_inset("top"));
  const Vec2 bottomRight = toPixels(fb_safe_inset("right"), fb_safe_inset("bottom"));
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool WebCanvas::create(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;  // the game covers every pixel; an opaque canvas composites faster
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  context_ = emscripten_webgl_create_context(kSelector, &attributes);
  // A failed creation gives zero or a negative code, which stays in context_; contextLost() tests
  // for the same range.
  if (context_ <= 0) {
    if (error) *error = "this browser cannot draw the game (no WebGL)";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  fitToPage();
  return true;
}

bool WebCanvas::contextLost() const {
  return context_ > 0 && emscripten_is_webgl_context_lost(context_);
}

bool WebCanvas::fitToPage() {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size(kSelector, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
  cssWidth_ = cssW;
  cssHeight_ = cssH;
  // Rounded, not cut off: 411.4 CSS pixels at a ratio of 2.625 are 1079.925, so the buffer gets
  // 1080. At least 1, so a collapsed canvas still has a buffer.
  const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
  // Setting a canvas's size clears it even when the size is the same, so an unchanged size stops
  // here. The CSS size is already stored by then, which keeps the conversions exact.
  if (w == width_ && h == height_) return false;
  emscripten_set_canvas_element_size(kSelector, w, h);
  width_ = w;
  height_ = h;
  return true;
}

Vec2 WebCanvas::toPixels(double cssX, double cssY) const {
  // Each axis has its own factor, taken from the rounded buffer size; before the first fit it is
  // 1.
  const double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
  const double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
  return {static_cast<float>(cssX * sx), static_cast<float>(cssY * sy)};
}

Vec2 WebCanvas::toCss(Vec2 pixels) const {
  const double sx = width_ > 0 ? cssWidth_ / width_ : 1.0;
  const double sy = height_ > 0 ? cssHeight_ / height_ : 1.0;
  return {static_cast<float>(pixels.x * sx), static_cast<float>(pixels.y * sy)};
}

}  // namespace fb::web
