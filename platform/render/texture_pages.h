#pragma once
// The atlas pages as GL textures: atlasN.png from the content folder, decoded and uploaded the
// first time a frame draws from page N, and let go of when a scene no longer draws from it.
// Needs a current GL context.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/gles.h"
#include "platform/render/texel_alpha.h"  // atlasPagePath

namespace fb::render {

struct Texture {
  GLuint id = 0;
  int width = 0, height = 0;
};

// A decoded picture, premultiplied RGBA, in the decoder's own buffer (no copy of a large page),
// without its fully transparent bottom rows.
class PremultipliedImage {
 public:
  // Empty on failure (*error says why).
  static PremultipliedImage load(const std::string& path, std::string* error);

  explicit operator bool() const { return pixels_ != nullptr; }
  const unsigned char* pixels() const { return pixels_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  size_t byteCount() const { return 4 * static_cast<size_t>(width_) * height_; }

 private:
  struct StbFree {
    void operator()(unsigned char* pixels) const;
  };
  std::unique_ptr<unsigned char, StbFree> pixels_;  // stb's allocation
  int width_ = 0, height_ = 0;
};

// Where pages come from instead of atlasN.png files: the web build draws them in the browser.
// It owns the textures it hands out; id 0 while a page is not drawn yet.
using PageProvider = std::function<Texture(int index)>;

class TexturePages {
 public:
  TexturePages(std::string contentDir, Log& log) : contentDir_(std::move(contentDir)), log_(log) {}
  ~TexturePages();
  TexturePages(const TexturePages&) = delete;
  TexturePages& operator=(const TexturePages&) = delete;

  // The page's texture; id 0 when its file cannot be read (warned once).
  const Texture& page(int index);
  // Uploads a page decoded elsewhere (ahead of time, on another thread).
  void upload(int index, const PremultipliedImage& image);
  // From now on every page comes from `provider`, which keeps them: none is read from a file,
  // released or deleted here.
  void provideFrom(PageProvider provider);
  // Frees every page texture but those of `keep` (page indices); a freed page is read again
  // when it is next drawn from.
  void releaseAllBut(const std::vector<int>& keep);
  int loadedPages() const;
  // GL memory the uploaded pages take (4 bytes a texel).
  long long textureBytes() const;
  const std::string& contentDir() const { return contentDir_; }

 private:
  struct Slot {
    Texture texture;
    bool tried = false;
  };
  std::string contentDir_;
  Log& log_;
  std::vector<Slot> pages_;
  PageProvider provider_;
};

// Uploads RGBA pixels (premultiplied) as a linear-filtered, edge-clamped texture without
// mipmaps, which GLES 2 and WebGL 1 allow at any size, not only powers of two.
Texture uploadTexture(const unsigned char* rgba, int width, int height);

}  // namespace fb::render
