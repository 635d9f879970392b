/*
 * Draws a frame in two stages: the batcher turns the world into vertices, indices and batches in
 * geometry_, then render() uploads those arrays whole and issues a draw call per batch through one
 * shader program. init() must succeed before any drawing, since it builds that program, the two
 * buffers and the glyph texture. Batches name their texture by id, which is either the glyph atlas
 * or an atlas page. The first frame of a scene also frees the pages it does not use. A separate
 * function saves the current framebuffer as a PNG.
 */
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

// The bars around the letterboxed view, and the view behind the scene's own background.
constexpr float kBarColor[3] = {0.04f, 0.04f, 0.05f};
constexpr float kViewColor[3] = {0.11f, 0.12f, 0.14f};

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

// Needs the GL context still current. Handles that are still 0 were never created and are skipped.
Renderer::~Renderer() {
  if (glyphTexture_.id) glDeleteTextures(1, &glyphTexture_.id);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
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
  // Slots bound by name take effect only at the next link, so these calls must come before
  // glLinkProgram.
  glBindAttribLocation(program_, kPosition, "aPosition");
  glBindAttribLocation(program_, kTexel, "aTexel");
  glBindAttribLocation(program_, kColor, "aColor");
  glLinkProgram(program_);
  // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
  // itself; this holds whether or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    // program_ stays set here and is deleted by the destructor.
    return false;
  }
  screenScale_ = glGetUniformLocation(program_, "uScreenScale");
  texelScale_ = glGetUniformLocation(program_, "uTexelScale");
  sampler_ = glGetUniformLocation(program_, "uTexture");
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);

  // Coverage as luminance and alpha alike: white, premultiplied, for the same shader.
  std::vector<unsigned char> la(glyphs_.coverage.size() * 2);
  // A coverage of 128 becomes the pair (128, 128), which the shader samples as about 0.5 in all
  // four channels; multiplied by a premultiplied vertex colour, that gives a premultiplied result
  // again.
  for (size_t i = 0; i < glyphs_.coverage.size(); ++i)
    la[2 * i] = la[2 * i + 1] = glyphs_.coverage[i];
  glGenTextures(1, &glyphTexture_.id);
  glyphTexture_.width = glyphs_.width;
  glyphTexture_.height = glyphs_.height;
  glBindTexture(GL_TEXTURE_2D, glyphTexture_.id);
  // Rows are packed at 2 bytes a texel. With GL's default alignment of 4, an atlas 5 texels wide
  // would be read with 12 bytes a row instead of 10, and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // There are no mipmaps, and the default minifying filter needs them: without this line the
  // texture would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // GLES 2 and WebGL 1 require clamping for textures whose sides are not powers of two.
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

void Renderer::render(World& world, int framebufferWidth, int framebufferHeight) {
  batcher_.build(world, geometry_);
  releasePagesOfOtherScenes(world);
  drawCalls_ = 0;

  glViewport(0, 0, framebufferWidth, framebufferHeight);
  // glClear obeys the scissor, so it has to be off for the bar colour to reach the whole
  // framebuffer.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(kBarColor[0], kBarColor[1], kBarColor[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Nothing of the scene reaches the bars.
  const Rect view = world.camera().viewport;
  glEnable(GL_SCISSOR_TEST);
  // The viewport counts y down from the top, GL's scissor counts up from the bottom. In a
  // framebuffer 1080 high, a view from y 100 to y 1000 gets a scissor starting at 1080 - 1000 =
  // 80, with height 900.
  glScissor(static_cast<GLint>(view.minX),
            static_cast<GLint>(static_cast<float>(framebufferHeight) - view.maxY),
            static_cast<GLsizei>(view.width()), static_cast<GLsizei>(view.height()));
  // The scissor now limits this clear to the view, so the bars keep their colour.
  glClearColor(kViewColor[0], kViewColor[1], kViewColor[2], 1);
  glClear(GL_COLOR_BUFFER_BIT);

  if (!geometry_.batches().empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied colour
    glUseProgram(program_);
    // The shader adds (-1, 1) after scaling. At 1920 by 1080, pixel (0, 0) lands on (-1, 1), the
    // top left of clip space, and (1920, 1080) on (1, -1); the negative y scale turns y down into
    // GL's y up.
    glUniform2f(screenScale_, 2.0f / static_cast<float>(framebufferWidth),
                -2.0f / static_cast<float>(framebufferHeight));
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry_.vertices().size() * sizeof(Vertex)),
                 geometry_.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry_.indices().size() * sizeof(uint16_t)),
                 geometry_.indices().data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexel);
    glEnableVertexAttribArray(kColor);

    // 0 matches no texture that gets this far, so the first batch drawn always binds its texture
    // and sets the texel scale.
    GLuint bound = 0;
    for (const Batch& b : geometry_.batches()) {
      const Texture& t = texture(b.texture);
      // A texture without a GL id costs only its own batch, which is not counted as a draw call;
      // the rest of the frame is still drawn.
      if (!t.id) continue;
      if (t.id != bound) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glUniform2f(texelScale_, 1.0f / static_cast<float>(t.width),
                    1.0f / static_cast<float>(t.height));
        bound = t.id;
      }
      // Indices count from the batch's first vertex: point the attributes there.
      const size_t base = b.firstVertex * sizeof(Vertex);
      // Indices are 16 bits and GLES 2 has no base vertex for a draw call, so moving the attribute
      // pointers is what lets a frame hold more than 65536 vertices. It must be done for each
      // batch, even when the texture stays the same.
      glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
      glVertexAttribPointer(kTexel, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
      // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
      glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
      // With an index buffer bound, the last argument is an offset in bytes, hence firstIndex
      // times 2.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(b.firstIndex * sizeof(uint16_t)));
      ++drawCalls_;
    }
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kTexel);
    glDisableVertexAttribArray(kColor);
  }
  // Left off so that a later clear is not confined to the view.
  glDisable(GL_SCISSOR_TEST);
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
