#pragma once
// Draws the world with GLES 2: dark letterbox bars, then the frame's batches, one draw call
// each. Needs a current GLES 2 / WebGL 1 context for its whole life.
#include <memory>
#include <string>

#include "platform/render/frame_geometry.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/scene_batcher.h"
#include "platform/render/texture_pages.h"

namespace fb {
class World;
class Log;
}  // namespace fb

namespace fb::render {

class Renderer {
 public:
  // nullptr (and *error) when the shaders do not build.
  static std::unique_ptr<Renderer> create(const std::string& contentDir, GlyphAtlas glyphs,
                                          Log& log, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void render(World& world, int framebufferWidth, int framebufferHeight);

  // Figures of the last rendered frame, for benchmarks and the desktop's timing line.
  int drawCalls() const { return drawCalls_; }
  const FrameGeometry& lastFrame() const { return geometry_; }
  const BatchStats& lastStats() const { return batcher_.stats(); }
  int loadedPages() const { return pages_.loadedPages(); }
  // GL memory of the textures now uploaded: atlas pages and the glyph atlas.
  long long textureBytes() const;
  TexturePages& pages() { return pages_; }

 private:
  Renderer(const std::string& contentDir, GlyphAtlas glyphs, Log& log);
  bool init(std::string* error);
  const Texture& texture(int id);
  // On the first frame of a scene: frees the pages that frame does not draw from.
  void releasePagesOfOtherScenes(const World& world);

  GlyphAtlas glyphs_;
  TexturePages pages_;
  SceneBatcher batcher_;
  FrameGeometry geometry_;
  Texture glyphTexture_;
  GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  GLint screenScale_ = -1, texelScale_ = -1, sampler_ = -1;
  int drawCalls_ = 0;
  int renderedScene_ = -1;
};

// Reads the framebuffer just drawn and writes it as an RGB PNG, top row first.
bool writeFramebufferPng(int width, int height, const std::string& path, std::string* error);

}  // namespace fb::render
