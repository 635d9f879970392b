#pragma once
// The web game: one Game with the browser's store, sound and services, drawn on the page's
// canvas once per animation frame. The page's events (touches, mouse, keys, visibility, the
// WebGL context) reach it through web_events.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/game.h"
#include "apps/web/web_art.h"
#include "apps/web/web_canvas.h"
#include "apps/web/web_content.h"
#include "apps/web/web_page.h"
#include "platform/device/input/pointer_latch.h"
#include "platform/device/web/browser_storage.h"
#include "platform/device/web/local_storage_store.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/renderer.h"

namespace fb::web {

// The data package is mounted here.
inline constexpr const char* kContentDir = "/content";

struct WebOptions {
  int scene = 0;
  bool mute = false;
  float artScale = 0;  // draw the art at this scale, not the screen's (0: the screen's)
};

class WebApp {
 public:
  // nullptr (and *error) when the game cannot start: content, glyphs or WebGL missing.
  static std::unique_ptr<WebApp> start(const WebOptions& options, std::string* error);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // One animation frame: input, the game's frame, drawing.
  void tick();

  void pageHidden();
  void pageShown();
  void contextLost();
  void contextRestored();
  // The page's `storage` event for the store's item: another tab saved.
  void storageChangedElsewhere() { store_->takeInStored(); }
  const char* storeItem() const { return store_->item().c_str(); }

  Game& game() { return game_; }
  PointerLatch& pointer() { return pointer_; }
  WebCanvas& canvas() { return canvas_; }
  int renderedFrames() const { return renderedFrames_; }
  WebArt& art() { return *art_; }
  const render::GlyphAtlas& glyphs() const { return glyphs_; }

  // A content pack the page fetched (see WebContent), or could not fetch.
  void packArrived(const std::string& name, std::string_view bytes);
  void packFailed(const std::string& name);

 private:
  WebApp();
  bool makeRenderer(std::string* error);
  void layoutView();
  // Are the active scene's pages drawn? Also tells the art what to draw next.
  bool artReady();
  std::vector<int> scenesToDraw();

  // Saves failed now and then, the page's notice, and the browser asked to keep the storage.
  void keepSaving(double now);

  std::unique_ptr<KeyValueStorage> storage_;
  std::unique_ptr<LocalStorageStore> store_;  // declared before the game, which uses it to its end
  Game game_;
  WebCanvas canvas_;
  PointerLatch pointer_;
  render::GlyphAtlas glyphs_;    // kept to rebuild the renderer after a lost context
  std::unique_ptr<WebArt> art_;  // before the renderer, whose pages it keeps
  std::unique_ptr<WebContent> content_;
  bool allContentSaid_ = false;
  std::unique_ptr<render::Renderer> renderer_;
  StartupTimes startupTimes_;
  double firstFrameMark_ = 0;
  Rect shownPicture_;  // the picture as the page last heard of it
  double lastTick_ = 0;
  bool clockReset_ = true;  // the next frame is the first since start or since the page showed
  bool showAll_ = true;     // the next frame is drawn onto the canvas even if it changed nothing
  std::optional<double> lostSince_;
  int renderedFrames_ = 0;
  int sceneWaiting_ = -1;  // a scene whose load waits for its pages
  double sceneWaitingSince_ = 0;
  bool stopped_ = false;
  double lastSaveTry_ = 0;
  bool noticeShown_ = false;
  bool persistenceAsked_ = false;
};

}  // namespace fb::web
