#pragma once
// The page's canvas: its WebGL 1 context, and a back buffer kept at the canvas's CSS size times
// the device pixel ratio, so the game draws at the screen's own resolution.
#include <emscripten/html5_webgl.h>

#include <string>

#include "platform/math.h"
#include "platform/render/viewport.h"

namespace fb::web {

class WebCanvas {
 public:
  static constexpr const char* kSelector = "#canvas";

  // Makes the context current; false (and *error) when the browser has no WebGL 1.
  bool create(std::string* error);
  // Matches the back buffer to the canvas's current CSS size and pixel ratio (the page was
  // resized, turned or zoomed); true when it changed.
  bool fitToPage();
  bool contextLost() const;

  // The screen's safe-area insets (notch, rounded corners) in back-buffer pixels, as the page's
  // style reads them from env(safe-area-inset-*) (style.css).
  render::SafeInsets safeInsets() const;

  int width() const { return width_; }
  int height() const { return height_; }
  // CSS pixels on the canvas to back-buffer pixels, and back.
  Vec2 toPixels(double cssX, double cssY) const;
  Vec2 toCss(Vec2 pixels) const;

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  int width_ = 0, height_ = 0;
  double cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace fb::web
