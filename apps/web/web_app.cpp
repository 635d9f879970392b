#include "apps/web/web_app.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "apps/web/web_haptics.h"
#include "apps/web/web_page.h"
#include "platform/audio/audio.h"
#include "platform/device/openal/openal_audio_device.h"
#include "platform/device/web/local_storage_store.h"
#include "platform/device/web/web_app_services.h"
#include "platform/render/viewport.h"
#include "shell/loading_scene.h"
#include "shell/scene_flow.h"
#include "shell/store_keys.h"

namespace fb::web {
namespace {

// A lost WebGL context that the browser does not give back within this time is given up: the
// page starts again, which loses nothing but the scene in progress.
constexpr double kRestoreWaitMs = 4000;

// Drawing the art fills what is left of a frame that shows the game up to this much of it, but
// takes no less and no more than these; more while the game waits for its scene's pages and
// nothing on the screen moves.
constexpr double kFrameWorkMs = 13;
constexpr double kArtLeastMs = 2, kArtMostMs = 8;
constexpr double kArtWaitingBudgetMs = 12;

// How often a save that failed is tried again.
constexpr double kSaveRetryMs = 3000;

constexpr const char* kGlyphPng = "/content/glyphs.png";
constexpr const char* kGlyphJson = "/content/glyphs.json";

// Every log line goes to the console; the effects a player should feel also buzz the phone.
void onLogEntry(const LogEntry& entry) {
  pageLog(entry);
  buzzFor(entry);
}

}  // namespace

WebApp::WebApp() : game_(registerGameScripts) {}

WebApp::~WebApp() = default;

std::unique_ptr<WebApp> WebApp::start(const WebOptions& options, std::string* error) {
  std::unique_ptr<WebApp> app(new WebApp());
  Game& game = app->game_;
  Log& log = game.world().log();
  log.setKeep(false);
  log.setListener(onLogEntry);
  // Made once the log reaches the console, so a damaged or unreadable store is reported.
  if (BrowserSaves::available()) {
    app->storage_ = std::make_unique<BrowserSaves>();
  } else {
    app->storage_ = std::make_unique<BrowserLocalStorage>();
  }
  app->store_ = std::make_unique<LocalStorageStore>(
      *app->storage_, [sink = &log](std::string_view warning) { sink->warn(warning); });
  BrowserSaves::listen({[store = app->store_.get()](bool committed, std::string_view message) {
                          store->writeOutcome(committed, message);
                        },
                        [store = app->store_.get()] { store->takeInStored(); }});
  game.useStore(*app->store_);
  game.setAudio(
      openAudioDevice(options.mute, [sink = &log](std::string_view line) { sink->warn(line); }));
  game.setApp(std::make_unique<WebAppServices>(game.appEventReport()));

  StartupTimes& times = app->startupTimes_;
  double mark = emscripten_get_now();
  const auto lap = [&mark] {
    const double now = emscripten_get_now();
    const double ms = now - mark;
    mark = now;
    return ms;
  };
  app->content_ = std::make_unique<WebContent>(game.world(), kContentDir);
  app->content_->readList();
  std::string problem;
  const bool contentUsable = game.loadContent(kContentDir, problem);
  times.contentMs = lap();
  if (!contentUsable) {
    if (error) *error = "the game's content cannot be used:\n" + problem;
    return nullptr;
  }
  // A scene the address names that the game does not have is no reason not to play: a saved
  // or mistyped link opens the menu instead, every time, rather than failing on every reload.
  int scene = options.scene;
  if (!game.hasScene(scene)) {
    log.warn("there is no scene " + std::to_string(scene) + "; the game starts at the menu");
    scene = 0;
  }
  auto glyphs = render::readGlyphAtlas(kGlyphPng, kGlyphJson, &problem);
  if (!glyphs) {
    if (error) *error = "the game's lettering cannot be read: " + problem;
    return nullptr;
  }
  app->glyphs_ = std::move(*glyphs);
  times.glyphsMs = lap();
  app->art_ = std::make_unique<WebArt>(game.world(), kContentDir);
  app->art_->fixScale(options.artScale);
  if (!app->canvas_.create(error)) return nullptr;
  if (!app->makeRenderer(error)) return nullptr;
  times.rendererMs = lap();
  // What the loader says about a scene that cannot be built goes onto the page too.
  std::string loadProblems;
  log.setListener([&loadProblems](const LogEntry& entry) {
    onLogEntry(entry);
    if (entry.kind == LogKind::Warning) loadProblems += entry.text + "\n";
  });
  int failed = 0;
  // A scene asked for whose content is still to come opens once it is here, over the menu.
  const bool sceneHere = app->content_->sceneHere(scene);
  const bool started = game.start(sceneHere ? scene : 0, &failed);
  log.setListener(onLogEntry);
  if (!started) {
    if (error) *error = "scene " + std::to_string(failed) + " cannot be loaded:\n" + loadProblems;
    return nullptr;
  }
  times.startMs = lap();
  app->firstFrameMark_ = mark;
  WebApp* self = app.get();
  game.world().setSceneGate([self](int scene) {
    const bool ready = self->content_->sceneHere(scene) && self->art_->sceneReady(scene);
    if (!ready && self->sceneWaiting_ < 0) self->sceneWaitingSince_ = emscripten_get_now();
    if (ready && self->sceneWaiting_ >= 0)
      self->art_->loadHeld(emscripten_get_now() - self->sceneWaitingSince_);
    self->sceneWaiting_ = ready ? -1 : scene;
    return ready;
  });
  if (!sceneHere) game.world().loadScene(scene);
  return app;
}

bool WebApp::makeRenderer(std::string* error) {
  renderer_ = render::Renderer::create(kContentDir, glyphs_, game_.world().log(), error);
  if (!renderer_) return false;
  art_->serve(renderer_->pages());
  return true;
}

void WebApp::layoutView() {
  Camera& camera = game_.world().camera();
  camera.viewport =
      render::letterbox(canvas_.width(), canvas_.height(), camera.aspect, canvas_.safeInsets());
  pointer_.setPicture(camera.viewport);
  if (camera.viewport.minX != shownPicture_.minX || camera.viewport.minY != shownPicture_.minY ||
      camera.viewport.maxX != shownPicture_.maxX || camera.viewport.maxY != shownPicture_.maxY) {
    shownPicture_ = camera.viewport;
    pagePicture(canvas_.toCss({shownPicture_.minX, shownPicture_.minY}),
                canvas_.toCss({shownPicture_.maxX, shownPicture_.maxY}));
  }
}

std::vector<int> WebApp::scenesToDraw() {
  const World& world = game_.world();
  const int active = world.activeScene();
  std::vector<int> scenes{active};
  if (sceneWaiting_ >= 0) scenes.push_back(sceneWaiting_);
  // Every change of scene passes through the loading scene, which then opens its target; from
  // the menu, the way on is to the gadget selection.
  if (active == kLoadingScene || sceneWaiting_ == kLoadingScene)
    scenes.push_back(LoadingScene::sceneInd);
  scenes.push_back(kLoadingScene);
  if (active == kMenuScene) scenes.push_back(kSelectionScene);
  return scenes;
}

bool WebApp::artReady() {
  const Camera& camera = game_.world().camera();
  art_->setScreenScale(camera.viewport.height() / (camera.halfHeight * 2 * 100));
  art_->want(scenesToDraw());
  return art_->sceneReady(game_.world().activeScene());
}

void WebApp::tick() {
  if (stopped_) return;
  const double now = emscripten_get_now();
  World& world = game_.world();
  canvas_.fitToPage();
  layoutView();
  // The game waits while its scene's pages are drawn: before the first frame (the loader stays
  // up) and after a lost context.
  if (!lostSince_ && !artReady()) {
    art_->pump(kArtWaitingBudgetMs, true);
    clockReset_ = true;
    return;
  }
  // Time spent hidden, or before the first frame, is not game time.
  float dt = clockReset_ ? 0.0f : static_cast<float>((now - lastTick_) / 1000.0);
  dt = std::clamp(dt, 0.0f, world.maxFrameDelta);
  lastTick_ = now;
  clockReset_ = false;

  pointer_.takeInto(world.input());
  const int scene = world.activeScene();
  game_.frame(dt);
  keepSaving(now);
  if (game_.app().quitRequested()) {
    stopped_ = true;
    emscripten_cancel_main_loop();
    pageAudio(false);
    pageQuit();
    return;
  }

  if (lostSince_) {
    if (now - *lostSince_ > kRestoreWaitMs) {
      stopped_ = true;
      pageReload("the graphics context was lost and not given back");
    }
    return;
  }
  layoutView();  // a scene loaded in this frame may have set another aspect
  // A frame that changes nothing leaves the canvas alone: the browser goes on showing it.
  renderer_->render(world, canvas_.width(), canvas_.height(),
                    showAll_ ? render::Renderer::Show::Always : render::Renderer::Show::IfChanged);
  showAll_ = false;
  if (++renderedFrames_ == 1) {
    startupTimes_.firstFrameMs = emscripten_get_now() - firstFrameMark_;
    pageFirstFrame(startupTimes_);
  }
  // The rest of the content comes once the menu shows, one pack at a time.
  if (renderedFrames_ > 1) content_->fetchMore();
  if (!allContentSaid_ && content_->allHere()) {
    allContentSaid_ = true;
    pageAllContent();
  }
  const double used = emscripten_get_now() - now;
  art_->pump(std::clamp(kFrameWorkMs - used, kArtLeastMs, kArtMostMs), false);
  // A frame that built a new scene is long by itself, drawing or not.
  if (world.activeScene() == scene) art_->frameTook(emscripten_get_now() - now);
}

void WebApp::keepSaving(double now) {
  // A save that failed (storage full, switched off) is tried again every few seconds, so that
  // progress is kept as soon as there is room again, not only at the next unlock.
  if (store_->notSaving() && now - lastSaveTry_ > kSaveRetryMs) {
    lastSaveTry_ = now;
    store_->saveIfPending();
  }
  if (store_->notSaving() != noticeShown_) {
    noticeShown_ = store_->notSaving();
    pageNotSaving(noticeShown_);
  }
  // Once there is progress to lose, the browser is asked not to clear the site's storage when
  // the phone runs short of room.
  if (!persistenceAsked_) {
    for (std::string_view key : store_keys::kUnlockKeys) {
      if (store_->get(key) == 0) continue;
      persistenceAsked_ = true;
      pageKeepStorage();
      break;
    }
  }
}

void WebApp::packArrived(const std::string& name, std::string_view bytes) {
  if (content_->arrived(name, bytes)) art_->contentArrived();
}

void WebApp::packFailed(const std::string& name) {
  content_->failed(name);
}

void WebApp::pageHidden() {
  store_->saveIfPending();  // the page may be closing
  emscripten_pause_main_loop();
  pointer_.cancel();
  pageAudio(false);
}

void WebApp::pageShown() {
  clockReset_ = true;
  showAll_ = true;
  pageAudio(true);
  emscripten_resume_main_loop();
}

void WebApp::contextLost() {
  // Every GL object is gone with the context; the renderer's clean-up calls do nothing now.
  renderer_.reset();
  art_->contextLost();
  lostSince_ = emscripten_get_now();
  game_.world().log().warn("the graphics context was lost; waiting for the browser to restore it");
}

void WebApp::contextRestored() {
  std::string error;
  if (!makeRenderer(&error)) {
    stopped_ = true;
    pageReload("the graphics context came back unusable: " + error);
    return;
  }
  lostSince_.reset();
  game_.world().log().warn("the graphics context was restored");
}

}  // namespace fb::web
