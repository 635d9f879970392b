#include "platform/render/renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/render/viewport.h"
#include "platform/world.h"

namespace fb::render {
namespace {

// Positions arrive in framebuffer pixels and texture coordinates in texels; both are scaled
// here, so the batcher never needs a texture's size.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexel;
attribute vec4 aColor;
uniform vec2 uScreenScale;
uniform vec2 uTexelScale;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  gl_Position = vec4(aPosition * uScreenScale + vec2(-1.0, 1.0), 0.0, 1.0);
  vTexCoord = aTexel * uTexelScale;
  vColor = aColor;
}
)";

// highp where the device has it: large atlas pages need more than mediump's precision.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// Attribute slots are chosen here and bound before linking, so render() can use them without
// asking the program where they are.
constexpr GLuint kPosition = 0, kTexel = 1, kColor = 2;

// The bars around the letterboxed view, and the view behind the scene's own background, in
// bytes: a quarter above each byte value, so a clear that rounds and one that truncates (GL
// may do either, and a driver may do both, e.g. for a whole and a scissored clear) agree.
constexpr float byteColor(int value) {
  return (static_cast<float>(value) + 0.25f) / 255.0f;
}
constexpr float kBarColor[3] = {byteColor(10), byteColor(10), byteColor(13)};
constexpr float kViewColor[3] = {byteColor(28), byteColor(31), byteColor(36)};

// Returns 0 on failure, which GL never uses for a real shader, with the driver's log (cut to 1023
// characters) in *error; the failed shader is already deleted by then.
GLuint compile(GLenum kind, const char* source, std::string* error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// When init() fails, the half-built renderer is destroyed on return, and its destructor frees the
// GL objects made so far.
std::unique_ptr<Renderer> Renderer::create(const std::string& contentDir, GlyphAtlas glyphs,
                                           Log& log, std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer(contentDir, std::move(glyphs), log));
  if (!r->init(error)) return nullptr;
  return r;
}

// The batcher keeps the address of glyphs_, not of the argument, which has been moved from. The
// address stays good because the renderer is held by pointer and cannot be copied.
Renderer::Renderer(const std::string& contentDir, GlyphAtlas glyphs, Log& log)
    : glyphs_(std::move(glyphs)), pages_(contentDir, log), batcher_(&glyphs_) {}

Renderer::~Renderer() {
  if (glyphTexture_.id) glDeleteTextures(1, &glyphTexture_.id);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  if (showBuffer_) glDeleteBuffers(1, &showBuffer_);
  if (picture_.id) glDeleteTextures(1, &picture_.id);
  if (pictureFramebuffer_) glDeleteFramebuffers(1, &pictureFramebuffer_);
  if (program_) glDeleteProgram(program_);
}

bool Renderer::init(std::string* error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glBindAttribLocation(program_, kPosition, "aPosition");
  glBindAttribLocation(program_, kTexel, "aTexel");
  glBindAttribLocation(program_, kColor, "aColor");
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    return false;
  }
  screenScale_ = glGetUniformLocation(program_, "uScreenScale");
  texelScale_ = glGetUniformLocation(program_, "uTexelScale");
  sampler_ = glGetUniformLocation(program_, "uTexture");
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glGenBuffers(1, &showBuffer_);

  // Coverage as luminance and alpha alike: white, premultiplied, for the same shader.
  std::vector<unsigned char> la(glyphs_.coverage.size() * 2);
  for (size_t i = 0; i < glyphs_.coverage.size(); ++i)
    la[2 * i] = la[2 * i + 1] = glyphs_.coverage[i];
  glGenTextures(1, &glyphTexture_.id);
  glyphTexture_.width = glyphs_.width;
  glyphTexture_.height = glyphs_.height;
  glBindTexture(GL_TEXTURE_2D, glyphTexture_.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, glyphs_.width, glyphs_.height, 0,
               GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
  return true;
}

const Texture& Renderer::texture(int id) {
  return id == kGlyphTexture ? glyphTexture_ : pages_.page(id);
}

// The glyph atlas takes 2 bytes a texel, so 1024 by 1024 counts as 2 MiB. The 2LL comes first so
// that the whole product is computed in long long.
long long Renderer::textureBytes() const {
  return pages_.textureBytes() + 2LL * glyphTexture_.width * glyphTexture_.height;
}

// Must run after the batcher's build, because it reads the new frame's batches to learn which
// pages to keep. Later frames of the same scene return at once.
void Renderer::releasePagesOfOtherScenes(const World& world) {
  if (world.activeScene() == renderedScene_) return;
  renderedScene_ = world.activeScene();
  // Each folder of art has pages of its own, so the pages of the last scene are mostly of no
  // use to this one. What this scene draws later is read again when it is first drawn.
  std::vector<int> used;
  // Ids below 0 are not pages and are left out; several batches may share a page, so each id is
  // listed once.
  for (const Batch& b : geometry_.batches())
    if (b.texture >= 0 && std::find(used.begin(), used.end(), b.texture) == used.end())
      used.push_back(b.texture);
  pages_.releaseAllBut(used);
}

bool Renderer::sameTexturesAsLastFrame() {
  // By texture id + 1 (the glyph page is -1). A page that came, went or was drawn again since
  // the last frame changes what its shapes look like although they are the same shapes; a page
  // only one of the two frames draws from has only shapes that count as damage anyway.
  frameTextures_.assign(drawnTextures_.size(), {});
  for (const Batch& b : geometry_.batches()) {
    const size_t slot = static_cast<size_t>(b.texture + 1);
    if (slot >= frameTextures_.size()) frameTextures_.resize(slot + 1);
    frameTextures_[slot] = {true, texture(b.texture)};
  }
  bool same = true;
  for (size_t i = 0; i < std::min(frameTextures_.size(), drawnTextures_.size()); ++i) {
    const UsedTexture &now = frameTextures_[i], &then = drawnTextures_[i];
    if (now.used && then.used &&
        (now.texture.id != then.texture.id || now.texture.width != then.texture.width ||
         now.texture.height != then.texture.height))
      same = false;
  }
  std::swap(frameTextures_, drawnTextures_);
  return same;
}

bool Renderer::fitPicture(int width, int height) {
  if (picture_.id && picture_.width == width && picture_.height == height) return true;
  if (picture_.id) glDeleteTextures(1, &picture_.id);
  if (!pictureFramebuffer_) glGenFramebuffers(1, &pictureFramebuffer_);
  picture_ = {0, width, height};
  glGenTextures(1, &picture_.id);
  glBindTexture(GL_TEXTURE_2D, picture_.id);
  // Copied texel for pixel, so it is sampled as it is.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_.id, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  damage_.invalidate();
  return complete;
}

void Renderer::drawBatches(int framebufferWidth, int framebufferHeight) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied colour
  glUseProgram(program_);
  glUniform2f(screenScale_, 2.0f / static_cast<float>(framebufferWidth),
              -2.0f / static_cast<float>(framebufferHeight));
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexel);
  glEnableVertexAttribArray(kColor);

  GLuint bound = 0;
  for (const Batch& b : geometry_.batches()) {
    const Texture& t = texture(b.texture);
    if (!t.id) continue;
    if (t.id != bound) {
      glBindTexture(GL_TEXTURE_2D, t.id);
      glUniform2f(texelScale_, 1.0f / static_cast<float>(t.width),
                  1.0f / static_cast<float>(t.height));
      bound = t.id;
    }
    // Indices count from the batch's first vertex: point the attributes there.
    const size_t base = b.firstVertex * sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
    glVertexAttribPointer(kTexel, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(b.firstIndex * sizeof(uint16_t)));
    ++drawCalls_;
  }
  glDisableVertexAttribArray(kPosition);
  glDisableVertexAttribArray(kTexel);
  glDisableVertexAttribArray(kColor);
}

void Renderer::showPicture(int framebufferWidth, int framebufferHeight) {
  const float w = static_cast<float>(framebufferWidth), h = static_cast<float>(framebufferHeight);
  // The picture's first row is the framebuffer's bottom one.
  const Vertex corners[4] = {{0, 0, 0, h}, {w, 0, w, h}, {w, h, w, 0}, {0, h, 0, 0}};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);  // the picture covers the whole framebuffer
  glUseProgram(program_);
  glUniform2f(screenScale_, 2.0f / w, -2.0f / h);
  glUniform2f(texelScale_, 1.0f / w, 1.0f / h);
  glUniform1i(sampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture_.id);
  glBindBuffer(GL_ARRAY_BUFFER, showBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexel);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(kTexel, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  ++drawCalls_;
  glDisableVertexAttribArray(kPosition);
  glDisableVertexAttribArray(kTexel);
  glDisableVertexAttribArray(kColor);
}

bool Renderer::render(World& world, int framebufferWidth, int framebufferHeight, Show show) {
  batcher_.build(world, geometry_);
  releasePagesOfOtherScenes(world);
  drawCalls_ = 0;
  redrawnPixels_ = 0;
  if (framebufferWidth <= 0 || framebufferHeight <= 0) return false;

  const Rect view = world.camera().viewport;
  if (!framebufferKept_ && !fitPicture(framebufferWidth, framebufferHeight)) {
    damage_.invalidate();
    return false;
  }
  if (!sameTexturesAsLastFrame()) damage_.invalidate();
  if (view.minX != lastView_.minX || view.minY != lastView_.minY || view.maxX != lastView_.maxX ||
      view.maxY != lastView_.maxY)
    damage_.invalidate();
  lastView_ = view;
  const std::vector<PixelRect>& damaged =
      damage_.update(geometry_, framebufferWidth, framebufferHeight);
  if (damaged.empty() && show == Show::IfChanged) return false;

  if (!damaged.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferKept_ ? 0 : pictureFramebuffer_);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    if (!geometry_.batches().empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(geometry_.vertices().size() * sizeof(Vertex)),
                   geometry_.vertices().data(), GL_STREAM_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(geometry_.indices().size() * sizeof(uint16_t)),
                   geometry_.indices().data(), GL_STREAM_DRAW);
    }
    // Nothing of the scene reaches the bars. Scissor boxes count from the bottom row.
    const int viewX0 = static_cast<int>(view.minX), viewY0 = static_cast<int>(view.minY);
    const int viewX1 = viewX0 + static_cast<int>(view.width());
    const int viewY1 = viewY0 + static_cast<int>(view.height());
    for (const PixelRect& r : damaged) {
      redrawnPixels_ += static_cast<long long>(r.width) * r.height;
      glScissor(r.x, framebufferHeight - r.y - r.height, r.width, r.height);
      glClearColor(kBarColor[0], kBarColor[1], kBarColor[2], 1);
      glClear(GL_COLOR_BUFFER_BIT);
      const int x0 = std::max(r.x, viewX0), x1 = std::min(r.x + r.width, viewX1);
      const int y0 = std::max(r.y, viewY0), y1 = std::min(r.y + r.height, viewY1);
      if (x1 <= x0 || y1 <= y0) continue;
      glScissor(x0, framebufferHeight - y1, x1 - x0, y1 - y0);
      glClearColor(kViewColor[0], kViewColor[1], kViewColor[2], 1);
      glClear(GL_COLOR_BUFFER_BIT);
      if (!geometry_.batches().empty()) drawBatches(framebufferWidth, framebufferHeight);
    }
  }
  if (framebufferKept_)
    glDisable(GL_SCISSOR_TEST);
  else
    showPicture(framebufferWidth, framebufferHeight);
  return true;
}

void Renderer::setFramebufferKept(bool kept) {
  if (kept == framebufferKept_) return;
  framebufferKept_ = kept;
  if (kept && picture_.id) {
    glDeleteTextures(1, &picture_.id);
    picture_ = {};
  }
  damage_.invalidate();
}

// Call it while the frame is still in the bound framebuffer; width and height must be the
// framebuffer's own.
bool writeFramebufferPng(int width, int height, const std::string& path, std::string* error) {
  // Read as RGBA because GLES 2 guarantees that format with unsigned bytes, while RGB is not
  // promised.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> pixels(stride * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // In place, so that no second copy of the frame is held: GL's first row is the bottom one,
  // and the window's alpha is of no use in a picture (each RGB triple moves to an index no
  // later than its own, so none is overwritten before it is read).
  for (int y = 0; y < height / 2; ++y) {
    // Swaps mirrored rows up to the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2
    // stays where it is.
    unsigned char* top = &pixels[static_cast<size_t>(y) * stride];
    std::swap_ranges(top, top + stride, &pixels[static_cast<size_t>(height - 1 - y) * stride]);
  }
  const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Has to run upwards: pixel 2 moves from bytes 8 to 10 down to bytes 6 to 8, so byte 8 is read
  // before it is overwritten. Going backwards would destroy pixels not yet moved.
  for (size_t i = 0; i < pixelCount; ++i) {
    pixels[3 * i] = pixels[4 * i];
    pixels[3 * i + 1] = pixels[4 * i + 1];
    pixels[3 * i + 2] = pixels[4 * i + 2];
  }
  // The rows are now width * 3 bytes apart; what is left at the end of the buffer is not read.
  if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace fb::render
