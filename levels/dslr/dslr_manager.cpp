/*
 * Runs the tap-driven steps that frame the camera repair: the screws at the start, then the turn
 * to the front, the photo and the exit. Each step hands over to the next by showing a hint or
 * enabling a collider, often from a tween's completion callback, so the order lives in those
 * chains and not in a state variable. The drag-and-drop work in between belongs to the drop
 * targets, which move and enable the objects held here. Presses are ignored while
 * Settinghandler::isDrag is set.
 */
#include "levels/dslr/dslr_manager.h"

#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "core/wires.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::dslr {

namespace {
// Serves both as the limit declared for the completedNut field and as the count that frees the
// cover. It is not derived from the size of Nuts, so a different number of screws needs a change
// here too.
constexpr int32_t kScrewsOnCover = 4;
constexpr float kScrewDrop = 0.1f;
constexpr float kScrewTurnSeconds = 0.5f;
constexpr float kMoveSeconds = 1;
constexpr float kPhotoSwingSeconds = 5;
constexpr float kNextButtonDelay = 0.5f;

// A field the scene may leave empty (the level has no wires then).
FieldFlags mayStayEmpty() {
  FieldFlags flags;
  flags.optional = true;
  return flags;
}
}  // namespace

// The strings are the names by which fields are filled and buttons find their methods, so renaming
// one here means renaming it in the scene as well.
void DSLRManager::reflect(Reflect& r) {
  r.field("cameraBack", cameraBack);
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("tray", tray);
  r.field("newTray", newTray);
  r.field("redEnd", redEnd);
  r.field("blueEnd", blueEnd);
  r.field("solderingGun", solderingGun);
  r.field("newBack", newBack);
  r.field("buffer", buffer);
  r.field("nailTray", nailTray);
  r.field("CameraInside", CameraInside);
  r.field("FrontCamera", FrontCamera);
  r.field("switchFront", switchFront);
  r.field("SettingBtn", SettingBtn);
  r.field("camIndicator", camIndicator);
  r.field("camArrow", camArrow);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("newLens", newLens);
  r.field("newLensCOll", newLensCOll);
  r.field("TakePhotoSwitch", TakePhotoSwitch);
  r.field("PhotoObj", PhotoObj);
  r.field("MainBg", MainBg);
  r.field("camera", camera);
  r.field("cameraBtn", cameraBtn);
  r.field("nextBtn", nextBtn);
  r.field("Arrayofthreads", Arrayofthreads, mayStayEmpty());
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("solderingParts", solderingParts);
  r.field("bufferGrunches", bufferGrunches);
  r.field("CollNailTray", CollNailTray);
  r.field("completedNut", completedNut, countsUpTo(kScrewsOnCover));
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());

  r.method("NutMoved", &DSLRManager::NutMoved);
  r.method("SwitchToFront", &DSLRManager::SwitchToFront);
  r.method("SwitchToTakePhoto", &DSLRManager::SwitchToTakePhoto);
  r.method("CameraButton", &DSLRManager::CameraButton);
  r.method("NextButton", &DSLRManager::NextButton);
  r.method("Next", &DSLRManager::Next);
}

void DSLRManager::start() {
  world().camera().aspect = kSceneAspect;
}

void DSLRManager::NutMoved(int32_t index) {
  if (Settinghandler::isDrag) return;
  if (index < 0 || static_cast<size_t>(index) >= Nuts.size()) return;  // a miswired button
  const ObjectRef screw = Nuts[static_cast<size_t>(index)];
  GameObject* s = need(screw, "Nuts");
  if (!s) return;
  // Off at once, so the same screw cannot be counted twice.
  setColliderEnabled(screw, false, "Nuts");
  playSound("Nails Swipe");
  // The caption advances at the last press, ahead of the count in screwOut, which waits for the
  // fade.
  if (noneLeftToTap(Nuts))
    if (TextController* caption = TextController::of(world())) caption->StepDone();
  // The screw backs out a little (its world y less 0.1, applied to its local y), then fades.
  rotateTo(screw, s->localRotation() + kScrewTurnDegrees, kScrewTurnSeconds);
  moveLocalY(screw, s->worldPosition().y - kScrewDrop, kScrewTurnSeconds).onComplete([this, screw] {
    fadeAlpha(screw, 0, kMoveSeconds).onComplete([this] { screwOut(); });
  });
}

// Runs once per faded screw, in whatever order they finish: counts 1 to 3 return early, and the
// fourth opens the cover.
void DSLRManager::screwOut() {
  ++completedNut;
  if (completedNut < kScrewsOnCover) return;
  playSound("Task Complete");
  playParticles(EndParticle);
  // The ring marks the loose cover now; later it moves on to the front switch.
  showHintOn(indicator, cameraBack, "indicator");
  setColliderEnabled(cameraBack, true, "cameraBack");
}

void DSLRManager::SwitchToFront() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  setColliderEnabled(switchFront, false, "switchFront");
  removeWires();
  hide(indicator, "indicator");
  // The moves run one after the other: the inside drops out of view for a second, the front slides
  // in for another, and only then does the ring appear.
  moveLocal(CameraInside, {0, -11, 0}, kMoveSeconds).onComplete([this] {
    moveLocal(FrontCamera, {0, 0, 0}, kMoveSeconds).onComplete([this] {
      show(camIndicator, "camIndicator");
    });
  });
}

// The front view has no wires: every attacher stops and its wires go.
void DSLRManager::removeWires() {
  for (const ObjectRef& holder : Arrayofthreads) {
    GameObject* h = need(holder, "Arrayofthreads");
    if (!h) continue;
    gameLog(h->name());
    AttacherObjects* attacher = h->get<AttacherObjects>();
    if (!attacher) continue;
    // The attacher stops before its wires are destroyed, and the list is cleared afterwards so
    // that it keeps no references to them.
    attacher->setEnabled(false);
    for (const ObjectRef& wire : attacher->threadArray)
      if (wire) world().destroy(wire);
    attacher->threadArray.clear();
  }
}

void DSLRManager::SwitchToTakePhoto() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(FrontCamera, "FrontCamera");
  show(PhotoObj, "PhotoObj");
  hide(MainBg, "MainBg");
}

void DSLRManager::CameraButton() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  moveWorld(camera, {0.3f, 0.3f, 0}, kPhotoSwingSeconds)
      .onStart([] { playSound("Back Swipe"); })
      .onComplete([this] { NextButton(); });
  // Gone at once, so a second press cannot start another swing.
  hide(cameraBtn, "cameraBtn");
}

// Has no drag check because it follows the camera swing and not a press of its own; with the 5 s
// swing, the next button shows about 5.5 s after the camera button.
void DSLRManager::NextButton() {
  playSound("Task Complete");
  playParticles(EndParticle);
  after(kNextButtonDelay, [this] {
    show(nextBtn, "nextBtn");
    world().store().set(store_keys::kSmartWatch, 1);
    hide(SettingBtn, "SettingBtn");
  });
}

void DSLRManager::Next() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  changeSceneViaLoading(kSelectionScene);
}

}  // namespace fb::dslr
