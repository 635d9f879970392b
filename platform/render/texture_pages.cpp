#include "platform/render/texture_pages.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fb::render {

namespace {

// Premultiplied, so that filtering never bleeds the colour of transparent texels into edges.
// Each pixel is one little-endian word (red lowest): red and blue are multiplied side by side,
// and (t + (t >> 8)) >> 8 with t = c * a + 128 is c * a / 255 rounded, with no division and no
// branch, so the compiler runs the loop over several pixels at once.
void premultiplyAlpha(unsigned char* rgba, size_t pixelCount) {
  for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
    std::uint32_t p;
    std::memcpy(&p, rgba, 4);
    const std::uint32_t a = p >> 24;
    std::uint32_t rb = (p & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t g = ((p >> 8) & 0xffu) * a + 0x80u;
    g = (g + (g >> 8)) & 0xff00u;
    p = rb | g | (a << 24);
    std::memcpy(rgba, &p, 4);
  }
}

}  // namespace

void PremultipliedImage::StbFree::operator()(unsigned char* pixels) const {
  stbi_image_free(pixels);
}

PremultipliedImage PremultipliedImage::load(const std::string& path, std::string* error) {
  PremultipliedImage image;
  int channels = 0;
  image.pixels_.reset(stbi_load(path.c_str(), &image.width_, &image.height_, &channels, 4));
  if (!image.pixels_) {
    if (error) *error = stbi_failure_reason();
    return image;
  }
  premultiplyAlpha(image.pixels_.get(),
                   static_cast<size_t>(image.width_) * static_cast<size_t>(image.height_));
  // A page's last rows are often empty: leaving them out of the texture saves its memory and
  // upload time. Texel coordinates count from the top, and one empty row is kept, so sampling
  // below it (clamped to the edge) still reads transparent texels, as before.
  const size_t stride = static_cast<size_t>(image.width_) * 4;
  const auto rowEmpty = [&](int y) {
    const unsigned char* row = image.pixels_.get() + static_cast<size_t>(y) * stride;
    for (size_t i = 3; i < stride; i += 4)
      if (row[i] != 0) return false;
    return true;
  };
  int lastUsed = image.height_ - 1;
  while (lastUsed >= 0 && rowEmpty(lastUsed)) --lastUsed;
  image.height_ = std::min(image.height_, std::max(lastUsed, 0) + 2);
  return image;
}

Texture uploadTexture(const unsigned char* rgba, int width, int height) {
  Texture t{0, width, height};
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return t;
}

TexturePages::~TexturePages() {
  if (provider_) return;
  for (const Slot& s : pages_)
    if (s.texture.id) glDeleteTextures(1, &s.texture.id);
}

void TexturePages::upload(int index, const PremultipliedImage& image) {
  if (index < 0 || !image) return;
  if (static_cast<size_t>(index) >= pages_.size()) pages_.resize(static_cast<size_t>(index) + 1);
  Slot& slot = pages_[static_cast<size_t>(index)];
  if (slot.texture.id) glDeleteTextures(1, &slot.texture.id);
  slot.texture = uploadTexture(image.pixels(), image.width(), image.height());
  slot.tried = true;
}

const Texture& TexturePages::page(int index) {
  static const Texture kNone;
  if (index < 0) return kNone;
  if (static_cast<size_t>(index) >= pages_.size()) pages_.resize(static_cast<size_t>(index) + 1);
  Slot& slot = pages_[static_cast<size_t>(index)];
  if (provider_) {
    slot.texture = provider_(index);
    return slot.texture;
  }
  if (!slot.tried) {
    slot.tried = true;
    const std::string path = atlasPagePath(contentDir_, index);
    std::string error;
    const auto image = PremultipliedImage::load(path, &error);
    if (!image) {
      log_.warn("atlas page " + path + " cannot be read: " + error);
    } else {
      slot.texture = uploadTexture(image.pixels(), image.width(), image.height());
    }
  }
  return slot.texture;
}

void TexturePages::provideFrom(PageProvider provider) {
  releaseAllBut({});
  provider_ = std::move(provider);
}

void TexturePages::releaseAllBut(const std::vector<int>& keep) {
  if (provider_) return;
  for (size_t i = 0; i < pages_.size(); ++i) {
    Slot& slot = pages_[i];
    if (!slot.texture.id || std::find(keep.begin(), keep.end(), static_cast<int>(i)) != keep.end())
      continue;
    glDeleteTextures(1, &slot.texture.id);
    slot = {};
  }
}

long long TexturePages::textureBytes() const {
  long long bytes = 0;
  for (const Slot& s : pages_)
    if (s.texture.id) bytes += 4LL * s.texture.width * s.texture.height;
  return bytes;
}

int TexturePages::loadedPages() const {
  int n = 0;
  for (const Slot& s : pages_) n += s.texture.id != 0;
  return n;
}

}  // namespace fb::render
