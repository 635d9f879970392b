#pragma once
// The web build's art. The data package carries each sprite's SVG (art/<id>.svg, minified)
// and the atlas layout, not the atlas pictures: the browser draws every page from the SVGs
// at the screen's own scale (web_art_library.js), so the art is as sharp at a pixel ratio of
// 3 as of 2, never past the GPU's largest texture. A scene's pages are drawn before it shows
// (the world's scene gate holds its load until then); the pages of the scenes that come next
// are drawn while the current one runs, a few sprites a frame.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/texture_pages.h"
#include "platform/world.h"

namespace fb::web {

// How long the drawing took, for the page's figures.
struct ArtWork {
  int sprites = 0;            // sprites drawn
  double waitingMs = 0;       // time spent drawing while the game waited for it (nothing moved)
  double busyMs = 0;          // time spent drawing in frames that showed the game
  double longestStepMs = 0;   // the most drawing in one of those frames
  double longestFrameMs = 0;  // the longest of those frames (game, drawing and all)
  double wallMs = 0;          // from the first page asked for to the last one drawn
};

class WebArt {
 public:
  WebArt(World& world, std::string contentDir);
  ~WebArt();
  WebArt(const WebArt&) = delete;
  WebArt& operator=(const WebArt&) = delete;

  // The renderer's pages come from here (a renderer made after a lost context too).
  void serve(render::TexturePages& pages);
  // Texture pixels per atlas pixel that the screen wants: the picture's height in device pixels
  // over the art's height (100 px per world unit). Pages follow when it grows, or shrinks a lot.
  void setScreenScale(float scale);
  // Draws every page at this scale whatever the screen (tests compare pages pixel for pixel).
  void fixScale(float scale) { fixedScale_ = scale; }

  // The scenes whose pages are kept, most wanted first: the others are let go of.
  void want(const std::vector<int>& scenes);
  // Has every page of the scene been drawn (at some scale)?
  bool sceneReady(int scene);
  // Keeps one page drawn besides the scenes' (-1: none), for the page's inspection.
  void inspect(int page) { inspected_ = page; }

  // One frame's share of the drawing: about `budgetMs` at most (a band of one sprite may take
  // longer). `gameWaits`: the frame shows nothing new, the game waits for these pages.
  void pump(double budgetMs, bool gameWaits);
  // How long a frame that showed the game took, counted in the figures while drawing goes on.
  void frameTook(double ms);
  bool busy() const;
  // A scene load waited this long for its pages.
  void loadHeld(double ms) { loadsHeldMs_.push_back(ms); }

  // Every texture went with the lost context: pages are drawn again when wanted.
  void contextLost();
  // More scene files came (a content pack): which pages each scene draws is read again.
  void contentArrived() { scenePages_.clear(); }

  // {"scale","maxTexture","pages":[{"page","width","height","textureWidth","textureHeight",
  //  "scale","drawing"}],"work":[ArtWork...],"loadsHeldMs":[..]}: the pages drawn or being
  // drawn, each time drawing went on (from idle until idle again), and each scene load that
  // waited for its pages.
  nlohmann::json figures() const;
  // Where each sprite of a page sits, in atlas pixels: [{"id","x","y","w","h"}].
  nlohmann::json layout(int page) const;
  // A drawn page's texels, premultiplied RGBA rows from the top (empty: not drawn).
  std::vector<unsigned char> readPage(int page) const;

 private:
  struct Sprite {
    std::string id;
    int x, y, w, h;
  };
  struct Page {
    int width = 0, height = 0;  // atlas pixels: what texel coordinates count in
    std::vector<Sprite> sprites;
    render::Texture texture;  // drawn; id 0 while not
    float scale = 0;          // texture pixels per atlas pixel, when drawn
    int textureWidth = 0, textureHeight = 0;
    int job = 0;  // being drawn (again) at jobScale
    float jobScale = 0;
    int jobWidth = 0, jobHeight = 0;
  };

  const std::vector<int>& pagesOf(int scene);
  float targetScale(const Page& page) const;
  void draw(int index);
  void finish(int index);
  void drop(int index);
  void noteWorkStarted();

  World& world_;
  std::string contentDir_;
  std::vector<Page> pages_;
  std::map<int, std::vector<int>> scenePages_;
  std::vector<int> wanted_;  // pages, most wanted first
  float screenScale_ = 1;
  float fixedScale_ = 0;
  int maxTexture_ = 0;
  int inspected_ = -1;
  std::vector<ArtWork> work_;  // one entry for each time drawing started from idle
  std::vector<double> loadsHeldMs_;
  double workStartedAt_ = 0;
  bool working_ = false;
  bool drewThisFrame_ = false;
};

}  // namespace fb::web
