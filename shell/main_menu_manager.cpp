/*
 * Runs the menu scene: start() prepares the screen, opens the policy panel on a first run and
 * sends the play button gliding to its place, and the end of the glide switches that button on.
 * The button handlers are bound by name in reflect() and return at once while
 * Settinghandler::isDrag is set. Playbtn leaves through changeSceneViaLoading, so the selection
 * scene is only recorded as the target here.
 */
#include "shell/main_menu_manager.h"

#include "core/item_kinds.h"
#include "core/scene_ops.h"
#include "platform/services/adverts.h"
#include "platform/services/app_services.h"
#include "platform/store/store.h"
#include "shell/my_button.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"

namespace fb {

namespace {
constexpr Vec3 kPlayRestPosition{0.06f, -2.08f, 0};
constexpr float kPlayIntroSeconds = 2;
constexpr std::string_view kStoreLink = "market://details?id=";
}  // namespace

void MainMenuManager::reflect(Reflect& r) {
  r.field("PakageID", PakageID);
  r.field("play", play);
  r.field("playPolicyPanel", playPolicyPanel);
  r.field("SettinBtn", SettinBtn);
  r.field("exitPanel", exitPanel);
  r.method("Playbtn", &MainMenuManager::Playbtn);
  r.method("RateUs", &MainMenuManager::RateUs);
  r.method("PrivacyPanel", &MainMenuManager::PrivacyPanel);
  r.method("PolicyOk", &MainMenuManager::PolicyOk);
}

void MainMenuManager::start() {
  AppServices& app = world().app();
  app.setScreenAlwaysOn(true);
  world().camera().aspect = kSceneAspect;
  app.setMultiTouch(false);
  Store& store = world().store();
  // The key's presence is the flag, not its value. It is written before the panel opens, so the
  // panel shows itself once per store even if PolicyOk is never pressed.
  if (!store.has(store_keys::kAdsPopUp)) {
    store.set(store_keys::kAdsPopUp, 1);
    show(playPolicyPanel, "playPolicyPanel");
  }
  // The play button glides in and can be pressed only once it has arrived.
  moveWorld(play, kPlayRestPosition, kPlayIntroSeconds).onComplete([this] { enablePlayButton(); });
  store.set(store_keys::kConsentSet, 1);
  world().adverts().initialise();
}

// The play button is a world sprite (so that it can glide in world space) whose press reaches
// a MyButton; a UI button on it would be made interactable instead.
void MainMenuManager::enablePlayButton() {
  setAnimatorEnabled(play, true, "play");
  GameObject* o = play.get();
  // The reference can resolve to null, so components are looked up only after this test. Either
  // button type may be absent.
  if (!o) return;
  if (auto* button = o->get<MyButton>()) button->setEnabled(true);
  if (auto* button = o->get<UIButton>()) button->interactable = true;
}

void MainMenuManager::Playbtn() {
  if (Settinghandler::isDrag) return;
  hide(SettinBtn, "SettinBtn");
  changeSceneViaLoading(kSelectionScene);
  playSound("Playbtn");
}

void MainMenuManager::RateUs() {
  if (Settinghandler::isDrag) return;
  // kStoreLink is a string_view, so it is copied into a std::string before the identifier is
  // appended.
  world().app().openLink(std::string(kStoreLink) + PakageID);
  playSound("Click");
}

void MainMenuManager::PrivacyPanel() {
  if (Settinghandler::isDrag) return;
  show(playPolicyPanel, "playPolicyPanel");
  playSound("Click");
  hide(exitPanel, "exitPanel");
}

void MainMenuManager::PolicyOk() {
  if (Settinghandler::isDrag) return;
  hide(playPolicyPanel, "playPolicyPanel");
  playSound("Click");
  hide(exitPanel, "exitPanel");
}

}  // namespace fb
