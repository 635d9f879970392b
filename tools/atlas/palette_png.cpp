/*
 * Reduces an RGBA page to a palette with libimagequant and writes the indices and colours through
 * libpng's simplified API. Attributes make the image handle, both make the quantised result, and
 * that result yields the index buffer and then the palette. A quality refusal comes back before
 * libpng is called, so the path is left untouched when the answer is false.
 */
#include "tools/atlas/palette_png.h"

#include <libimagequant.h>
#include <png.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace fb::atlas {
namespace {

// One overload per handle type, so a single deleter serves every LiqPtr and early returns and
// throws release what exists so far.
struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <class T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

}  // namespace

bool palettePngAvailable() {
  return true;
}

bool savePalettePng(const std::string& path, const RgbaImage& image, int minQuality) {
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) throw std::runtime_error("cannot start the colour quantiser");
  liq_set_speed(attr.get(), 1);  // slowest and best; a page takes well under a second
  liq_set_quality(attr.get(), minQuality, 100);
  LiqPtr<liq_image> input(
      liq_image_create_rgba(attr.get(), image.pixels.data(), image.w, image.h, 0));
  if (!input) throw std::runtime_error(path + ": cannot hand the page to the quantiser");
  // Stays null if quantisation fails; unique_ptr skips its deleter for null, so wrapping it before
  // the error checks works on every path.
  liq_result* raw = nullptr;
  const liq_error quantised = liq_image_quantize(input.get(), attr.get(), &raw);
  LiqPtr<liq_result> result(raw);
  if (quantised == LIQ_QUALITY_TOO_LOW) return false;
  if (quantised != LIQ_OK) throw std::runtime_error(path + ": colour quantisation failed");
  // Flat fills match palette entries exactly and stay flat; dithering only touches soft
  // gradients (glows, shadows), which would band without it.
  liq_set_dithering_level(result.get(), 1.0f);

  // One byte per pixel: a 1024 x 512 page needs 524288 bytes.
  std::vector<unsigned char> indices(size_t(image.w) * size_t(image.h));
  if (liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()) != LIQ_OK)
    throw std::runtime_error(path + ": colour remapping failed");
  // Read after remapping, because libimagequant may refine the palette while it remaps. The result
  // owns it.
  const liq_palette* palette = liq_get_palette(result.get());
  std::vector<png_byte> colormap;
  for (unsigned i = 0; i < palette->count; ++i) {
    const liq_color c = palette->entries[i];
    colormap.insert(colormap.end(), {c.r, c.g, c.b, c.a});
  }

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.w);
  png.height = static_cast<png_uint_32>(image.h);
  png.format = PNG_FORMAT_RGBA_COLORMAP;
  png.colormap_entries = palette->count;
  if (!png_image_write_to_file(&png, path.c_str(), 0, indices.data(), image.w, colormap.data()))
    throw std::runtime_error(path + ": cannot write image (" + png.message + ")");
  return true;
}

}  // namespace fb::atlas
