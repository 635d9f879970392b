/*
 * Builds atlas pages from the world's image index and has the browser draw them from SVG files
 * into GL textures, a little per frame. want() chooses the pages to keep, drops the rest and
 * starts a job for each one that lacks a texture or has the wrong scale. pump() advances the jobs
 * and passes completed ones to finish(), which swaps the new texture in; until then the renderer,
 * asking through serve(), gets the old texture or none. Job and texture are tracked separately,
 * and 0 means none for both.
 */
#include "apps/web/web_art.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/files/whole_file.h"
#include "platform/scene/scene_pages.h"

// web_art_library.js
extern "C" {
int fb_art_max_texture_size();
int fb_art_begin(int width, int height, float scaleX, float scaleY);
void fb_art_add(int job, const char* name, const char* svg, int svgLength, int x, int y, int w,
                int h);
int fb_art_pump(double budgetMs);
int fb_art_left(int job);
char* fb_art_failures(int job);
unsigned fb_art_finish(int job);
void fb_art_cancel(int job);
void fb_art_forget_all();
}

namespace fb::web {
namespace {

// fb-atlas keeps this many clear pixels round every image, and so past the last one on a page.
constexpr int kAtlasPadding = 2;
constexpr size_t kMaxSvgBytes = 1u << 20;

// A page is drawn again when the screen wants it noticeably sharper, or much smaller (memory).
bool scaleStillFits(float drawn, float wanted) {
  // A page drawn at scale 2 is kept while the wanted scale lies between about 1.32 and 2.1, so
  // small changes of the canvas size do not redraw it.
  return wanted <= drawn * 1.05f && wanted >= drawn * 0.66f;
}

}  // namespace

WebArt::WebArt(World& world, std::string contentDir)
    : world_(world), contentDir_(std::move(contentDir)) {
  // Page numbers index pages_ directly, so a gap in the numbering leaves an empty page. A page's
  // size comes from its furthest sprites: one at x 100 that is 50 wide makes the page at least 152
  // wide with the padding.
  for (const auto& [id, image] : world.atlas()) {
    if (image.page < 0) continue;
    if (static_cast<size_t>(image.page) >= pages_.size())
      pages_.resize(static_cast<size_t>(image.page) + 1);
    Page& page = pages_[static_cast<size_t>(image.page)];
    page.sprites.push_back({id, image.x, image.y, image.w, image.h});
    page.width = std::max(page.width, image.x + image.w + kAtlasPadding);
    page.height = std::max(page.height, image.y + image.h + kAtlasPadding);
  }
  // Sorting by id gives draw() and layout() the same order, however the atlas lists its images.
  for (Page& page : pages_)
    std::sort(page.sprites.begin(), page.sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.id < b.id; });
}

WebArt::~WebArt() {
  for (size_t i = 0; i < pages_.size(); ++i) drop(static_cast<int>(i));
}

// The callback keeps `this`, so the WebArt must outlive the pages it serves. It looks the texture
// up at each call, which is how a redrawn page reaches the renderer. An unknown page gives a
// texture with id 0.
void WebArt::serve(render::TexturePages& pages) {
  maxTexture_ = fb_art_max_texture_size();
  pages.provideFrom([this](int index) {
    if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return render::Texture{};
    return pages_[static_cast<size_t>(index)].texture;
  });
}

void WebArt::setScreenScale(float scale) {
  if (std::isfinite(scale) && scale > 0) screenScale_ = scale;
}

// Scene files are examined once and the result cached. A scene number out of range caches an empty
// list, so sceneReady() is true for it. The returned reference survives later calls because map
// nodes do not move.
const std::vector<int>& WebArt::pagesOf(int scene) {
  auto found = scenePages_.find(scene);
  if (found != scenePages_.end()) return found->second;
  std::vector<int> pages;
  const auto& scenes = world_.project().scenes;
  if (scene >= 0 && static_cast<size_t>(scene) < scenes.size())
    pages = scenePages(contentDir_ + "/" + scenes[static_cast<size_t>(scene)],
                       contentDir_ + "/scenes/templates", world_.atlas(), world_.animations());
  return scenePages_.emplace(scene, std::move(pages)).first->second;
}

float WebArt::targetScale(const Page& page) const {
  float scale = fixedScale_ > 0 ? fixedScale_ : screenScale_;
  const int longest = std::max(page.width, page.height);
  // The longest side must fit the GPU: a 2048 pixel page with a limit of 4096 is held to scale 2
  // even if the screen wants 3. Before serve() has set the limit, it is 0 and nothing is capped.
  if (maxTexture_ > 0 && longest > 0)
    scale = std::min(scale, static_cast<float>(maxTexture_) / static_cast<float>(longest));
  return std::max(scale, 0.05f);
}

void WebArt::want(const std::vector<int>& scenes) {
  wanted_.clear();
  const auto add = [this](int page) {
    if (page >= 0 && static_cast<size_t>(page) < pages_.size() &&
        std::find(wanted_.begin(), wanted_.end(), page) == wanted_.end())
      wanted_.push_back(page);
  };
  for (int scene : scenes)
    for (int page : pagesOf(scene)) add(page);
  add(inspected_);

  // Unwanted pages go first, so their textures are released before new ones are asked for.
  for (size_t i = 0; i < pages_.size(); ++i)
    if (std::find(wanted_.begin(), wanted_.end(), static_cast<int>(i)) == wanted_.end())
      drop(static_cast<int>(i));
  for (int index : wanted_) {
    Page& page = pages_[static_cast<size_t>(index)];
    const float target = targetScale(page);
    // A running job is judged by the scale it is drawing at, not by that of the texture it will
    // replace; otherwise a page being redrawn would be restarted at every call.
    if (page.job && scaleStillFits(page.jobScale, target)) continue;
    if (!page.job && page.texture.id && scaleStillFits(page.scale, target)) continue;
    draw(index);
  }
}

// Only the texture counts, so a page being redrawn at another scale still counts as ready and does
// not hold the scene back.
bool WebArt::sceneReady(int scene) {
  for (int page : pagesOf(scene))
    if (!pages_[static_cast<size_t>(page)].texture.id) return false;
  return true;
}

void WebArt::draw(int index) {
  Page& page = pages_[static_cast<size_t>(index)];
  // Only the unfinished job is given up. The current texture stays in use until finish() replaces
  // it.
  if (page.job) fb_art_cancel(page.job);
  const float scale = targetScale(page);
  const int width = std::max(1, static_cast<int>(std::lround(page.width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(page.height * scale)));
  // The scales are taken again from the rounded size so that the page fills its texture exactly:
  // 1001 atlas pixels at 1.5 round to 1502, giving a horizontal scale of about 1.5005.
  page.job = fb_art_begin(width, height, static_cast<float>(width) / page.width,
                          static_cast<float>(height) / page.height);
  // With the job left at 0, the next want() tries this page again.
  if (!page.job) {
    world_.log().warn("atlas page " + std::to_string(index) + " has no texture (" +
                      std::to_string(width) + " x " + std::to_string(height) + ")");
    return;
  }
  page.jobScale = scale;
  page.jobWidth = width;
  page.jobHeight = height;
  noteWorkStarted();
  for (const Sprite& sprite : page.sprites) {
    const std::string path = contentDir_ + "/art/" + sprite.id + ".svg";
    const WholeFile svg = readWholeFile(path, kMaxSvgBytes);
    // A missing picture leaves its place undrawn but does not stop the page; otherwise the scene
    // would wait for it for ever.
    if (svg.error != FileReadError::None) {
      world_.log().warn("the picture " + path + " cannot be read");
      continue;
    }
    // The bytes live only until the end of this pass of the loop, so the call has to take what it
    // needs from them before it returns.
    fb_art_add(page.job, sprite.id.c_str(), svg.bytes.data(), static_cast<int>(svg.bytes.size()),
               sprite.x, sprite.y, sprite.w, sprite.h);
  }
}

void WebArt::finish(int index) {
  Page& page = pages_[static_cast<size_t>(index)];
  if (char* failures = fb_art_failures(page.job)) {
    // The names are separated by newlines. For "a\nb" the first pass ends at the newline and steps
    // over it, and the second ends at the terminator, where `line` stays and the loop stops.
    for (const char *line = failures, *end; *line; line = *end ? end + 1 : end) {
      end = line;
      while (*end && *end != '\n') ++end;
      world_.log().warn("the picture " + std::string(line, end) + " cannot be drawn");
    }
    std::free(failures);
  }
  const unsigned texture = fb_art_finish(page.job);
  if (page.texture.id) glDeleteTextures(1, &page.texture.id);
  // The size given to the renderer is in atlas pixels, not texture pixels, so sprite coordinates
  // hold at any scale.
  page.texture = {texture, page.width, page.height};
  page.scale = page.jobScale;
  page.textureWidth = page.jobWidth;
  page.textureHeight = page.jobHeight;
  page.job = 0;
  if (!work_.empty()) work_.back().sprites += static_cast<int>(page.sprites.size());
}

void WebArt::drop(int index) {
  Page& page = pages_[static_cast<size_t>(index)];
  if (page.job) fb_art_cancel(page.job);
  if (page.texture.id) glDeleteTextures(1, &page.texture.id);
  page.texture = {};
  page.job = 0;
  page.scale = 0;
}

// Called for each page begun, but only the first one from idle opens a new entry in work_; pump()
// closes it when no job is left.
void WebArt::noteWorkStarted() {
  if (working_) return;
  working_ = true;
  workStartedAt_ = emscripten_get_now();
  work_.push_back({});
}

bool WebArt::busy() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.job != 0; });
}

void WebArt::pump(double budgetMs) {
  if (!busy()) return;
  drewThisFrame_ = true;
  const double started = emscripten_get_now();
  fb_art_pump(budgetMs);
  // One call can complete several pages. Finishing them falls inside the measured time.
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].job && fb_art_left(pages_[i].job) == 0) finish(static_cast<int>(i));
  const double now = emscripten_get_now();
  if (work_.empty()) return;
  ArtWork& work = work_.back();
  work.busyMs += now - started;
  work.longestStepMs = std::max(work.longestStepMs, now - started);
  if (!busy()) {
    working_ = false;
    work.wallMs = now - workStartedAt_;
  }
}

// Call it after pump() in the same frame: it uses up the flag that pump() sets, so frames without
// drawing are not counted.
void WebArt::frameTook(double ms) {
  if (drewThisFrame_ && !work_.empty())
    work_.back().longestFrameMs = std::max(work_.back().longestFrameMs, ms);
  drewThisFrame_ = false;
}

// The texture names are cleared without glDeleteTextures because they died with the context.
// Deleted later, the same numbers could belong to new textures of the restored context.
void WebArt::contextLost() {
  fb_art_forget_all();
  for (Page& page : pages_) {
    page.texture = {};
    page.job = 0;
    page.scale = 0;
  }
  working_ = false;
}

nlohmann::json WebArt::figures() const {
  nlohmann::json pages = nlohmann::json::array();
  for (size_t i = 0; i < pages_.size(); ++i) {
    const Page& p = pages_[i];
    if (!p.texture.id && !p.job) continue;
    // A page being drawn for the first time reports 0 for its texture size and scale, with
    // "drawing" true.
    pages.push_back({{"page", i},
                     {"width", p.width},
                     {"height", p.height},
                     {"textureWidth", p.texture.id ? p.textureWidth : 0},
                     {"textureHeight", p.texture.id ? p.textureHeight : 0},
                     {"scale", p.texture.id ? p.scale : 0},
                     {"drawing", p.job != 0}});
  }
  nlohmann::json work = nlohmann::json::array();
  for (const ArtWork& w : work_)
    work.push_back({{"sprites", w.sprites},
                    {"busyMs", w.busyMs},
                    {"longestStepMs", w.longestStepMs},
                    {"longestFrameMs", w.longestFrameMs},
                    {"wallMs", w.wallMs}});
  return {{"scale", fixedScale_ > 0 ? fixedScale_ : screenScale_},
          {"maxTexture", maxTexture_},
          {"pages", pages},
          {"work", work}};
}

nlohmann::json WebArt::layout(int page) const {
  nlohmann::json sprites = nlohmann::json::array();
  if (page >= 0 && static_cast<size_t>(page) < pages_.size())
    for (const Sprite& s : pages_[static_cast<size_t>(page)].sprites)
      sprites.push_back({{"id", s.id}, {"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}});
  return sprites;
}

std::vector<unsigned char> WebArt::readPage(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return {};
  const Page& page = pages_[static_cast<size_t>(index)];
  if (!page.texture.id) return {};
  // Four bytes a texel: a 512 x 256 texture needs 524288.
  std::vector<unsigned char> texels(static_cast<size_t>(page.textureWidth) * page.textureHeight *
                                    4);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture.id, 0);
  // The texture's first row is the first one drawn: the page's top.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, page.textureWidth, page.textureHeight, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  // Binding 0 sends later drawing to the canvas again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  return texels;
}

}  // namespace fb::web
