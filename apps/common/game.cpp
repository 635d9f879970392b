/*
 * Assembles a game from its world, script registry and replaceable services, then takes it from
 * loaded content to a running scene. The world is handed plain pointers to services that this
 * object or the front end owns, so replacing one is followed by connecting them all again. Content
 * has to be loaded before a scene is started, and boot() does the two in that order.
 */
#include "apps/common/game.h"

#include <filesystem>

#include "platform/audio/audio_file.h"
#include "platform/scene/loader.h"
#include "platform/services/headless_app_services.h"
#include "platform/services/local_adverts.h"
#include "platform/store/memory_store.h"

namespace fb {

Game::Game(const ScriptRegistration& registerScripts)
    : audio_(std::make_unique<HeadlessAudioDevice>()),
      ownedStore_(std::make_unique<MemoryStore>()),
      store_(ownedStore_.get()) {
  // Every advert call shows up in the log, where the simulator and tests read it.
  adverts_ = std::make_unique<LocalAdverts>(
      [this](std::string_view call) { world_->log().trace(LogKind::Ad, call); });
  // The advert callback above looks world_ up only when it is called, so it can be built before
  // the world; connectServices() below cannot, as it uses the world at once.
  world_ = std::make_unique<World>();
  app_ = std::make_unique<HeadlessAppServices>(appEventReport());
  if (registerScripts) registerScripts(registry_);
  connectServices();
}

Game::~Game() {
  // The world goes first: its objects still reach the services while they are destroyed.
  world_.reset();
}

void Game::connectServices() {
  world_->setServices({store_, adverts_.get(), app_.get(), audio_.get()});
}

void Game::setAudio(std::unique_ptr<AudioDevice> audio) {
  audio_ = std::move(audio);
  connectServices();
}

void Game::setApp(std::unique_ptr<AppServices> app) {
  app_ = std::move(app);
  connectServices();
}

void Game::setStore(std::unique_ptr<Store> store) {
  // This destroys a store owned earlier, so the world's pointer has to be renewed straight after.
  ownedStore_ = std::move(store);
  store_ = ownedStore_.get();
  connectServices();
}

void Game::useStore(Store& store) {
  store_ = &store;
  connectServices();
  // Dropped last, once the world points at the front end's store and no longer at this one.
  ownedStore_.reset();
}

AppEventReport Game::appEventReport() {
  return [this](AppEvent event, std::string_view detail) {
    Log& log = world_->log();
    switch (event) {
      case AppEvent::Quit:
        log.trace(LogKind::Quit, detail);
        break;
      case AppEvent::Link:
        log.trace(LogKind::Link, detail);
        break;
      case AppEvent::LinkRefused:
        log.warn("link refused: " + std::string(detail));
        break;
    }
  };
}

bool Game::loadContent(const std::string& contentDir, std::string& error) {
  // Registration problems surface here, since the constructor has no way to return them. Messages
  // are appended to `error`, one per line, without clearing it first.
  if (!registry_.errors().empty()) {
    for (const std::string& m : registry_.errors()) error += m + "\n";
    return false;
  }
  ContentErrors errors;
  if (!loadProject(*world_, contentDir, errors)) {
    for (const std::string& m : errors.messages) error += m + "\n";
    return false;
  }
  installSceneLoader(*world_, registry_, contentDir);
  const std::string sounds = (std::filesystem::path(contentDir) / "sounds").string();
  // The choice is made from the device in place now, which is why setAudio() belongs before this
  // call.
  loadAudioFolder(
      world_->audioLibrary(), sounds,
      [this](std::string_view warning) { world_->log().warn(warning); },
      audio_->makesSound() ? SoundDescriptions::Render : SoundDescriptions::SilenceOfTheirLength);
  return true;
}

bool Game::hasScene(int index) const {
  return world_->sceneAvailable(index);
}

bool Game::start(int scene, int* failed) {
  const auto cannotLoad = [failed](int index) {
    if (failed) *failed = index;
    return false;
  };
  world_->loadScene(0);
  world_->applyPendingLoad();
  if (world_->lastLoadFailed()) return cannotLoad(0);
  // A frame of no length: the menu's scripts start (the sound service among them) without
  // any game time passing.
  world_->frame(0);
  // Scene 0 is already running, so asking for it does not load it twice.
  if (scene != 0) {
    world_->loadScene(scene);
    world_->applyPendingLoad();
    if (world_->lastLoadFailed()) return cannotLoad(scene);
  }
  return true;
}

bool Game::boot(const BootOptions& options, std::string& error) {
  if (!loadContent(options.contentDir, error)) return false;
  int failed = 0;
  if (!start(options.scene, &failed)) {
    error = "scene " + std::to_string(failed) + " cannot be loaded";
    return false;
  }
  return true;
}

}  // namespace fb
