/*
 * Moves RGBA pictures between PNG files and memory through stb, and prepares their edges for
 * filtered sampling. Loading and saving share one layout, four bytes a pixel with no gap between
 * rows, which the bleed and blit loops rely on too.
 */
#include "tools/atlas/pixels.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace fb::atlas {

RgbaImage::RgbaImage(int width, int height)
    : w(width), h(height), pixels(size_t(width) * size_t(height) * 4, 0) {}

RgbaImage loadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The last argument forces four channels whatever the file holds, so the buffer has exactly the
  // w * h * 4 bytes copied below.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 4),
                                                 stbi_image_free);
  if (!data) throw std::runtime_error(path + ": cannot read image (" + stbi_failure_reason() + ")");
  RgbaImage image(w, h);
  std::copy_n(data.get(), image.pixels.size(), image.pixels.begin());
  return image;
}

void savePng(const std::string& path, const RgbaImage& image) {
  // stb's own deflate: a longer match search than its default gives noticeably smaller pages.
  stbi_write_png_compression_level = 12;
  if (!stbi_write_png(path.c_str(), image.w, image.h, 4, image.pixels.data(), image.w * 4))
    throw std::runtime_error(path + ": cannot write image");
}

void bleedIntoTransparentRim(RgbaImage& image) {
  const RgbaImage original = image;
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      if (original.at(x, y)[3] != 0) continue;
      int sum[3] = {0, 0, 0}, count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= image.w || ny >= image.h) continue;
          const std::uint8_t* n = original.at(nx, ny);
          if (n[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += n[c];
          ++count;
        }
      }
      // With no visible neighbour there is nothing to average, and going on would divide by zero.
      // Otherwise the division rounds down: reds of 200 and 101 give 301 / 2 = 150.
      if (count == 0) continue;
      std::uint8_t* p = image.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / count);
    }
  }
}

void blitExtruded(RgbaImage& page, const RgbaImage& src, int x, int y, int extrude) {
  // Source coordinates run past both ends and are clamped back: 10 rows with extrude 2 visit -2 to
  // 11, reading row 0 for -2 and -1 and row 9 for 10 and 11. Whatever falls off the page is
  // skipped.
  for (int sy = -extrude; sy < src.h + extrude; ++sy) {
    const int py = y + sy;
    if (py < 0 || py >= page.h) continue;
    const int from_y = std::clamp(sy, 0, src.h - 1);
    for (int sx = -extrude; sx < src.w + extrude; ++sx) {
      const int px = x + sx;
      if (px < 0 || px >= page.w) continue;
      const int from_x = std::clamp(sx, 0, src.w - 1);
      std::copy_n(src.at(from_x, from_y), 4, page.at(px, py));
    }
  }
}

}  // namespace fb::atlas
