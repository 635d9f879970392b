#pragma once
// Palette (8-bit indexed) PNG pages: flat vector art keeps its look with 256 colours and the
// files shrink to a fraction of RGBA ones, which matters for the web download.
#include <string>

#include "tools/atlas/pixels.h"

namespace fb::atlas {

// Whether this build of fb-atlas can write palette pages at all.
bool palettePngAvailable();

// Writes `image` as an indexed PNG with an alpha palette when 256 colours reproduce it at
// `minQuality` (0-100, libimagequant's scale) or better. Returns false, writing nothing, when
// they do not or when palette pages are not available. Throws std::runtime_error naming the
// file when it cannot be written.
bool savePalettePng(const std::string& path, const RgbaImage& image, int minQuality);

}  // namespace fb::atlas
