#pragma once
// RGBA pictures in memory and the PNG files they come from and go to.
#include <cstdint>
#include <string>
#include <vector>

namespace fb::atlas {

// 8-bit straight-alpha RGBA, rows top to bottom.
struct RgbaImage {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels;  // w * h * 4

  RgbaImage() = default;
  RgbaImage(int width, int height);
  std::uint8_t* at(int x, int y) { return &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
  const std::uint8_t* at(int x, int y) const {
    return &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
  }
};

// Throws std::runtime_error naming the file when it cannot be read as an image.
RgbaImage loadPng(const std::string& path);
// Throws std::runtime_error naming the file when it cannot be written.
void savePng(const std::string& path, const RgbaImage& image);

// Gives fully transparent pixels that touch visible ones the average colour of those
// neighbours (alpha stays 0), so linear filtering at a sprite's rim shows no dark fringe.
void bleedIntoTransparentRim(RgbaImage& image);

// Copies `src` onto `page` with its top-left at (x, y) and repeats its border pixels
// `extrude` times outwards, so sampling just outside the image reads the image's own edge.
void blitExtruded(RgbaImage& page, const RgbaImage& src, int x, int y, int extrude);

}  // namespace fb::atlas
