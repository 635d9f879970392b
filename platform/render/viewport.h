#pragma once
// The letterboxed view: the largest rectangle of the content's aspect ratio that fits the safe
// part of the framebuffer, in whole pixels (screen coordinates, origin top-left).
#include "platform/math.h"

namespace fb::render {

// How far in from each edge of the screen something covers it or cannot be touched (a notch,
// rounded corners, the home bar), in framebuffer pixels.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Centred on the screen where the insets fall on the bars it leaves anyway; otherwise as large
// as the safe part allows and moved just clear of the insets, so the picture and everything
// touchable in it stay out from under a notch.
Rect letterbox(int framebufferWidth, int framebufferHeight, float aspect, SafeInsets safe = {});

}  // namespace fb::render
