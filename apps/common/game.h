#pragma once
// One running game: the world with its services (store, adverts, app services, audio), the
// script classes, the loaded content, and the boot sequence every front end shares.
#include <functional>
#include <memory>
#include <string>

#include "apps/common/boot.h"
#include "platform/audio/audio.h"
#include "platform/scene/script_registry.h"
#include "platform/services/adverts.h"
#include "platform/services/app_service_events.h"
#include "platform/services/app_services.h"
#include "platform/store/store.h"
#include "platform/world.h"

namespace fb {

// Fills the registry with the script classes a game can attach (registerGameScripts for the
// real game, fixture classes in tests).
using ScriptRegistration = std::function<void(ScriptRegistry&)>;

class Game {
 public:
  // Starts with the headless devices and an in-memory store; front ends swap in their own
  // before loadContent().
  explicit Game(const ScriptRegistration& registerScripts);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void setAudio(std::unique_ptr<AudioDevice> audio);
  void setApp(std::unique_ptr<AppServices> app);
  void setStore(std::unique_ptr<Store> store);  // owned by the game
  void useStore(Store& store);                  // kept by the front end; must outlive the game
  // Hands quit and link requests of app services made for this game to its log.
  AppEventReport appEventReport();

  // The scene index, the layers, the atlas and animation clips, the sounds, and the scene
  // loader. False, with every problem in `error`, when the content cannot be used.
  bool loadContent(const std::string& contentDir, std::string& error);
  // Is there a built scene at this index?
  bool hasScene(int index) const;
  // Boots as the game does: scene 0 (the main menu, which creates the sound service) is loaded
  // and runs one frame; then, if `scene` is another one, it is loaded directly. False when
  // either cannot be built, with its index in `failed`: the game cannot show what it was asked
  // to. Why is in the log, as warnings.
  bool start(int scene, int* failed = nullptr);
  // loadContent() then start(); `error` says what failed.
  bool boot(const BootOptions& options, std::string& error);

  // One frame of `realSeconds`.
  void frame(float realSeconds) { world_->frame(realSeconds); }

  World& world() { return *world_; }
  Store& store() { return *store_; }
  Adverts& adverts() { return *adverts_; }
  AppServices& app() { return *app_; }
  AudioDevice& audio() { return *audio_; }
  ScriptRegistry& scripts() { return registry_; }

 private:
  void connectServices();

  // Declared before the world so that they outlive it: the world's objects use them (and the
  // scripts' class names live in the registry) until the last one is destroyed.
  ScriptRegistry registry_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<AppServices> app_;
  std::unique_ptr<Store> ownedStore_;
  Store* store_ = nullptr;  // ownedStore_ or the front end's
  std::unique_ptr<Adverts> adverts_;
  std::unique_ptr<World> world_;
};

}  // namespace fb
