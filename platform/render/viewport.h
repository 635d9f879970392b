#pragma once
// The letterboxed view: the largest rectangle of the content's aspect ratio, centred in the
// framebuffer, in whole pixels (screen coordinates, origin top-left).
#include "platform/math.h"

namespace fb::render {

Rect letterbox(int framebufferWidth, int framebufferHeight, float aspect);

}  // namespace fb::render
