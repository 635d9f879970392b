#pragma once
// Draws the world with GLES 2: dark letterbox bars, then the frame's batches, one draw call
// each. Needs a current GLES 2 / WebGL 1 context for its whole life.
//
// A frame draws again only the parts that changed since the last (FrameDamage), scissored;
// a frame that changes nothing draws nothing, and the window may go on showing what it
// shows. Where the framebuffer keeps its pixels from frame to frame (setFramebufferKept) the
// parts are drawn straight into it; elsewhere the picture is kept in a texture of the
// framebuffer's size and copied to the framebuffer as one opaque quad.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/frame_damage.h"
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

  enum class Show {
    Always,     // the framebuffer gets the whole picture (it is read back, or was lost)
    IfChanged,  // only when the picture changed: the window still shows the last one
  };
  // Returns whether the framebuffer was drawn to: with Show::IfChanged, false means the frame
  // is the one last shown and the caller need not swap.
  bool render(World& world, int framebufferWidth, int framebufferHeight, Show show = Show::Always);
  // The window keeps the framebuffer's pixels across swaps: no texture of the picture is kept.
  void setFramebufferKept(bool kept);
  // The next frame is drawn whole (the kept picture may be stale, e.g. after a lost context).
  void redrawAll() { damage_.invalidate(); }

  // Figures of the last rendered frame, for benchmarks and the desktop's timing line.
  int drawCalls() const { return drawCalls_; }
  // Of the last render(): the framebuffer pixels drawn again (0 when nothing changed).
  long long redrawnPixels() const { return redrawnPixels_; }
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
  // The kept picture's texture and framebuffer, made again when the size changes.
  bool fitPicture(int width, int height);
  // Whether the pages this frame draws from are the textures the last frame drew from.
  bool sameTexturesAsLastFrame();
  void drawBatches(int framebufferWidth, int framebufferHeight);
  void showPicture(int framebufferWidth, int framebufferHeight);

  GlyphAtlas glyphs_;
  TexturePages pages_;
  SceneBatcher batcher_;
  FrameGeometry geometry_;
  FrameDamage damage_;
  Rect lastView_;
  struct UsedTexture {
    bool used = false;
    Texture texture;
  };
  std::vector<UsedTexture> drawnTextures_, frameTextures_;  // the last frame's, this frame's
  bool framebufferKept_ = false;
  Texture picture_;
  GLuint pictureFramebuffer_ = 0;
  Texture glyphTexture_;
  GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, showBuffer_ = 0;
  GLint screenScale_ = -1, texelScale_ = -1, sampler_ = -1;
  int drawCalls_ = 0;
  long long redrawnPixels_ = 0;
  int renderedScene_ = -1;
};

// Reads the framebuffer just drawn and writes it as an RGB PNG, top row first.
bool writeFramebufferPng(int width, int height, const std::string& path, std::string* error);

}  // namespace fb::render
