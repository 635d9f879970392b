/*
 * Shows and hides the pop-up and runs its two buttons. start() hides card and backdrop, update()
 * shows them on the back key and hides the listed buttons, and NoButton() reverses that. The
 * card's activeSelf() serves as the open state, so the back key does nothing while the card is
 * active.
 */
#include "shell/exit_pop_up.h"

#include "core/scene_ops.h"
#include "platform/services/app_services.h"

namespace fb {

void ExitPopUp::reflect(Reflect& r) {
  r.field("ExitPopBg", ExitPopBg);
  r.field("blackTexture", blackTexture);
  r.field("arrayOfButtonsToHide", arrayOfButtonsToHide, {.optional = true});
  r.field("audioSource", audioSource);
  r.field("buttonClickSound", buttonClickSound, {.asset = FieldAsset::AudioClip});
  r.method("YesButton", &ExitPopUp::YesButton);
  r.method("NoButton", &ExitPopUp::NoButton);
}

void ExitPopUp::start() {
  hide(ExitPopBg, "ExitPopBg");
  hide(blackTexture, "blackTexture");
}

// Runs on real frames (the pop-up also opens while the game is paused).
void ExitPopUp::update() {
  const GameObject* card = ExitPopBg.get();
  if (!world().input().backKey || !card || card->activeSelf()) return;
  show(ExitPopBg, "ExitPopBg");
  show(blackTexture, "blackTexture");
  for (const ObjectRef& button : arrayOfButtonsToHide) {
    hide(button, "arrayOfButtonsToHide");
    gameLog("Exit Button Pressed");
  }
}

void ExitPopUp::playClick() {
  AudioPlayer* player = audioSource.get();
  if (!player) {
    // Only the sound is lost: YesButton() and NoButton() carry on after this return.
    world().log().warn("ExitPopUp: no sound player for the click");
    return;
  }
  player->clip = buttonClickSound;
  player->play();
}

void ExitPopUp::YesButton() {
  playClick();
  world().app().quit();
}

void ExitPopUp::NoButton() {
  playClick();
  hide(ExitPopBg, "ExitPopBg");
  hide(blackTexture, "blackTexture");
  for (const ObjectRef& button : arrayOfButtonsToHide) show(button, "arrayOfButtonsToHide");
}

}  // namespace fb
