// Built when libimagequant or libpng is missing: every page is written as RGBA.
#include "tools/atlas/palette_png.h"

namespace fb::atlas {

bool palettePngAvailable() {
  return false;
}

bool savePalettePng(const std::string&, const RgbaImage&, int) {
  return false;
}

}  // namespace fb::atlas
