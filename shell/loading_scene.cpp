#include "shell/loading_scene.h"

#include "core/audio_manager.h"
#include "core/item_kinds.h"
#include "core/scene_ops.h"
#include "platform/services/adverts.h"
#include "platform/services/app_services.h"
#include "shell/scene_flow.h"

namespace fb {

namespace {
bool playing(AudioPlayer* p) {
  return p && p->isPlaying();
}

// The music changes only at the border between the menu and the rest of the game, and only
// when the other track is playing: music the player switched off stays off.
void swapMusicFor(int32_t target) {
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) return;
  AudioPlayer* menu = audio->music(0);
  AudioPlayer* level = audio->music(1);
  if (target != kMenuScene && playing(menu)) {
    menu->stop();
    if (level) level->play();
  } else if (target == kMenuScene && playing(level)) {
    level->stop();
    if (menu) menu->play();
  }
}
}  // namespace

void LoadingScene::reflect(Reflect& r) {
  r.field("loadElements", loadElements);
  r.field("loading", loading);
  r.field("loadingAd", loadingAd);
  r.method("FillBarFilling", &LoadingScene::FillBarFilling);
  r.method("NewChuss", &LoadingScene::NewChuss);
  r.method("NewChuss2", &LoadingScene::NewChuss2);
}

void LoadingScene::start() {
  world().camera().aspect = kSceneAspect;
  if (world().app().internetReachable())
    show(loadingAd, "loadingAd");
  else
    show(loading, "loading");
  world().adverts().showBanner();
  FillBarFilling();
}

void LoadingScene::FillBarFilling() {
  setAnimatorEnabled(loadElements, true, "loadElements");
}

void LoadingScene::NewChuss() {
  world().adverts().showFullScreen();
}

void LoadingScene::NewChuss2() {
  swapMusicFor(sceneInd);
  // The banner stays up only on the way back to the menu.
  if (sceneInd != kMenuScene) world().adverts().hideBanner();
  world().loadScene(sceneInd);
}

}  // namespace fb
