/*
 * Runs the laptop level's button steps: a press swaps views or starts a chain of timed moves, and
 * the end of a chain wakes what the player needs next, by a hint or a collider. Handlers other
 * than MainLaptop pass through swipeThenUnlocked, which answers with a sound and reports whether
 * the drag lock lets them go on. The screws share one counter, completedNut, which rises when a
 * screw has faded rather than when it is pressed. The wires are destroyed on the way to the front
 * view, so that step cannot be undone.
 */
#include "levels/laptop/laptop_manager.h"

#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "core/wires.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::laptop {

namespace {

// Serves both as the limit given to the reflected counter and as the threshold in screwOut, so the
// two stay in step.
constexpr int32_t kScrewsOnCover = 6;
constexpr float kScrewDrop = 1;
constexpr float kScrewTurnSeconds = 0.5f;
constexpr float kScrewFadeSeconds = 1;
constexpr float kMoveSeconds = 1;
constexpr float kPhotoSwingSeconds = 5;
constexpr float kGreaseSeconds = 3;
constexpr int32_t kGameConsoleUnlocked = 4;
// Mind the space of each target: kInsideAway, kFrontInView and kPlungerIn are local to the parent,
// while kPhotoUp, kGreaseGunAway, kCoverOn and kScrewTrayIn are world positions.
constexpr Vec3 kInsideAway{0, -11, 0};
constexpr Vec3 kFrontInView{0, 0, 0};
constexpr Vec3 kPhotoUp{0.3f, 0.3f, 0};
constexpr Vec3 kPlungerIn{0.332f, 0.312f, 0};
constexpr Vec3 kGreaseGunAway{13.65f, 2.59f, 0};
constexpr Vec3 kCoverOn{-0.23f, -1.15f, 0};
constexpr Vec3 kScrewTrayIn{6.79f, -0.64f, 0};

// The laptop's buttons all answer with a swipe, even while the settings panel is open; only
// then do they look at the drag lock.
bool swipeThenUnlocked() {
  // Each call plays the sound, so a handler asks once per press and returns on false.
  playSound("Nails Swipe");
  return !Settinghandler::isDrag;
}

// A plain function without arguments, so that it can be handed to onStart and sound when a move
// begins, not when the chain is set up.
void backSwipe() {
  playSound("Back Swipe");
}

// A list the scene may leave empty (a laptop without wires).
FieldFlags mayStayEmpty() {
  FieldFlags flags;
  flags.optional = true;
  return flags;
}

}  // namespace

// The strings are the names the scene's data and buttons use, odd spellings included. Renaming a
// member is harmless while its string stays the same; changing a string cuts the link to the
// scene.
void LAPTOPManager::reflect(Reflect& r) {
  r.field("mainLaptop", mainLaptop);
  r.field("KeyboardLaptop", KeyboardLaptop);
  r.field("BatteryLId", BatteryLId);
  r.field("FrontCamera", FrontCamera);
  r.field("PhotoObj", PhotoObj);
  r.field("MainBg", MainBg);
  r.field("indicator", indicator);
  r.field("LidIndicator", LidIndicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("camIndicator", camIndicator);
  r.field("camArrow", camArrow);
  r.field("ssDArrow", ssDArrow);
  r.field("plateIndic", plateIndic);
  r.field("injectArrow", injectArrow);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("backColl", backColl);
  r.field("tray", tray);
  r.field("newTray", newTray);
  r.field("buffer", buffer);
  r.field("nailTray", nailTray);
  r.field("CameraInside", CameraInside);
  r.field("newKeyColl", newKeyColl);
  r.field("brokenTray", brokenTray);
  r.field("rustRemover", rustRemover);
  r.field("newSSD", newSSD);
  r.field("greaseGun", greaseGun);
  r.field("newPlate", newPlate);
  r.field("Inject", Inject);
  r.field("greeeseParticle", greeeseParticle);
  r.field("newLens", newLens);
  r.field("camera", camera);
  r.field("redEnd", redEnd);
  r.field("blueEnd", blueEnd);
  r.field("newBack", newBack);
  r.field("switchFront", switchFront);
  r.field("switchtolidabattery", switchtolidabattery);
  r.field("fan", fan);
  r.field("SSD", SSD);
  r.field("SSDcollider", SSDcollider);
  r.field("processorplate", processorplate);
  r.field("plateColl", plateColl);
  r.field("greese", greese);
  r.field("newPLateColl", newPLateColl);
  r.field("newLensCOll", newLensCOll);
  r.field("cameraBtn", cameraBtn);
  r.field("nextBtn", nextBtn);
  r.field("Arrayofthreads", Arrayofthreads, mayStayEmpty());
  r.field("BrokenKeys", BrokenKeys);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("solderingParts", solderingParts);
  r.field("bufferGrunches", bufferGrunches);
  r.field("CollNailTray", CollNailTray);
  r.field("Rusts", Rusts);
  r.field("completedNut", completedNut, countsUpTo(kScrewsOnCover));
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());
  r.field("cameraBack", cameraBack);
  r.field("solderingGun", solderingGun);
  r.field("rust", rust);
  r.field("TakePhotoSwitch", TakePhotoSwitch);
  r.field("ball", ball);
  r.field("footballImage", footballImage);
  r.field("threadsList", threadsList, mayStayEmpty());
  r.method("MainLaptop", &LAPTOPManager::MainLaptop);
  r.method("BatteryLid", &LAPTOPManager::BatteryLid);
  r.method("NutMoved", &LAPTOPManager::NutMoved);
  r.method("SwitchToFront", &LAPTOPManager::SwitchToFront);
  r.method("SwitchToTakePhoto", &LAPTOPManager::SwitchToTakePhoto);
  r.method("CameraButton", &LAPTOPManager::CameraButton);
  r.method("InjectionGreese", &LAPTOPManager::InjectionGreese);
  r.method("Next", &LAPTOPManager::Next);
}

void LAPTOPManager::start() {
  world().camera().aspect = kSceneAspect;
}

// Shared by the steps that end in a visible success. The photo and the greasing do not call it.
void LAPTOPManager::completeStep() {
  playSound("Task Complete");
  playParticles(EndParticle);
}

void LAPTOPManager::MainLaptop() {
  // The one button that stays silent under the lock.
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(mainLaptop, "mainLaptop");
  show(KeyboardLaptop, "KeyboardLaptop");
  hide(indicator, "indicator");
  // The caption is optional: without a TextController in the world the step still completes.
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  completeStep();
}

void LAPTOPManager::BatteryLid() {
  if (!swipeThenUnlocked()) return;
  hide(KeyboardLaptop, "KeyboardLaptop");
  show(BatteryLId, "BatteryLId");
  hide(indicator, "indicator");
  completeStep();
}

void LAPTOPManager::NutMoved(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= Nuts.size()) return;  // a miswired button
  // A copy, because the callbacks below run after this function has returned and need their own
  // reference to the screw.
  const ObjectRef screw = Nuts[static_cast<size_t>(index)];
  GameObject* s = need(screw, "Nuts");
  if (!s) return;
  // Off before anything else, so a screw pressed under the lock stays where it is for good.
  setColliderEnabled(screw, false, "Nuts");
  if (!swipeThenUnlocked()) return;
  // The screw backs out (its world y less 1, applied to its local y), then fades.
  rotateTo(screw, s->localRotation() + kScrewTurnDegrees, kScrewTurnSeconds);
  // The turn and the move run together for 0.5 s and the 1 s fade follows, so a screw is counted
  // about 1.5 s after its press. Several screws may be under way at once; each counts itself when
  // its own fade ends.
  moveLocalY(screw, s->worldPosition().y - kScrewDrop, kScrewTurnSeconds).onComplete([this, screw] {
    fadeAlpha(screw, 0, kScrewFadeSeconds).onComplete([this] { screwOut(); });
  });
}

// Counts 1 to 5 return early; the sixth completes the step and wakes the cover. The order in which
// the screws were pressed does not matter.
void LAPTOPManager::screwOut() {
  ++completedNut;
  if (completedNut < kScrewsOnCover) return;
  completeStep();
  show(LidIndicator, "LidIndicator");
  setColliderEnabled(backColl, true, "backColl");
}

void LAPTOPManager::SwitchToFront() {
  if (!swipeThenUnlocked()) return;
  // Switched off after the lock check, unlike a screw's collider, so a press refused by the lock
  // can be repeated. Once accepted, it cannot start the slide twice.
  setColliderEnabled(switchFront, false, "switchFront");
  removeWires();
  hide(indicator, "indicator");
  // One after the other: the inside leaves in the first second, the front arrives in the next, and
  // the hint waits until both are done.
  moveLocal(CameraInside, kInsideAway, kMoveSeconds).onComplete([this] {
    moveLocal(FrontCamera, kFrontInView, kMoveSeconds).onComplete([this] {
      show(camIndicator, "camIndicator");
    });
  });
}

// The front view has no wires: every attacher stops and its wires go.
void LAPTOPManager::removeWires() {
  for (const ObjectRef& holder : Arrayofthreads) {
    GameObject* h = need(holder, "Arrayofthreads");
    if (!h) continue;
    // Logged before the attacher is looked up, so a holder without one is still named. The level's
    // isNamedLogLine recognises these lines by the holder's name.
    gameLog(h->name());
    AttacherObjects* attacher = needComponent<AttacherObjects>(holder, "Arrayofthreads");
    if (!attacher) continue;
    attacher->setEnabled(false);
    for (const ObjectRef& wire : attacher->threadArray)
      if (wire) world().destroy(wire);
    // Emptied after the loop, since clearing inside it would break the iteration, and so that the
    // attacher keeps no references to destroyed wires.
    attacher->threadArray.clear();
  }
}

void LAPTOPManager::SwitchToTakePhoto() {
  if (!swipeThenUnlocked()) return;
  completeStep();
  hide(FrontCamera, "FrontCamera");
  show(PhotoObj, "PhotoObj");
  hide(MainBg, "MainBg");
}

void LAPTOPManager::CameraButton() {
  if (!swipeThenUnlocked()) return;
  moveWorld(camera, kPhotoUp, kPhotoSwingSeconds).onStart(backSwipe);
  // The level is done at the press, while the photo is still rising.
  hide(cameraBtn, "cameraBtn");
  // The next button replaces the camera button at once, so the player may leave during the 5 s
  // swing; the store is written in this same press and does not depend on the swing ending.
  show(nextBtn, "nextBtn");
  world().store().set(store_keys::kGameConsole, kGameConsoleUnlocked);
}

void LAPTOPManager::InjectionGreese() {
  if (!swipeThenUnlocked()) return;
  moveLocal(Inject, kPlungerIn, kMoveSeconds);
  hide(injectArrow, "injectArrow");
  // The plunger's 1 s move and the 3 s growth of the grease start together, and the rest hangs on
  // the grease. The gun leaves from second 3 to 4, the cover returns from 4 to 5 and the screw
  // tray arrives from 5 to 6, each move with its own swipe.
  scaleTo(greeeseParticle, 1, kGreaseSeconds).onComplete([this] {
    moveWorld(greaseGun, kGreaseGunAway, kMoveSeconds).onStart(backSwipe).onComplete([this] {
      moveWorld(backColl, kCoverOn, kMoveSeconds).onStart(backSwipe).onComplete([this] {
        moveWorld(nailTray, kScrewTrayIn, kMoveSeconds).onStart(backSwipe);
      });
    });
  });
}

void LAPTOPManager::Next() {
  if (!swipeThenUnlocked()) return;
  changeSceneViaLoading(kSelectionScene);
}

}  // namespace fb::laptop
