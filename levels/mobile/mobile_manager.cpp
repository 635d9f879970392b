/*
 * Runs the presses that carry the phone repair from the old protector to the finished photo. The
 * handlers retire what was pressed, by hiding it or switching its collider off, and open what
 * comes next, so the scene's objects themselves hold the progress and no step counter is kept.
 * Except for NextButton, the steps do nothing while Settinghandler::isDrag is set. CameraButton
 * leads into NextButton through the end of its move, and NextButton shows the button for leaving
 * and stores the laptop's unlock.
 */
#include "levels/mobile/mobile_manager.h"

#include <string>

#include "core/item_kinds.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::mobile {

namespace {
constexpr float kMoveSeconds = 1;
// The rise is followed by NextButton's own 0.5 s wait, so the next button appears about 5.5 s
// after the camera press.
constexpr float kPhotoRiseSeconds = 5;
constexpr float kNextButtonDelay = 0.5f;
constexpr int kLaptopUnlocked = 3;

// Beside the phone, level with its screen: lower down, the film would hang off the picture.
constexpr Vec3 kNewProtectorReady{6.19f, -0.68f, 0};
// A local position, because CameraButton moves the phone with moveLocal; kNewProtectorReady is a
// world position for moveWorld.
constexpr Vec3 kPhoneForPhoto{0, -1.63f, 0};

void taskComplete(const MOBILEManager& m) {
  playSound("Task Complete");
  playParticles(m.EndParticle);
}
}  // namespace

void MOBILEManager::reflect(Reflect& r) {
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("tray", tray);
  r.field("newtray", newtray);
  r.field("battery", battery);
  r.field("backSide", backSide);
  r.field("newBattery", newBattery);
  r.field("SwitchPhoto", SwitchPhoto);
  r.field("TakePhoto", TakePhoto);
  r.field("cameraBtn", cameraBtn);
  r.field("mobile", mobile);
  r.field("batterColl", batterColl);
  r.field("newProtector", newProtector);
  r.field("smallArrowRight", smallArrowRight);
  r.field("newFirsstColl", newFirsstColl);
  r.field("newProtectorCollidee", newProtectorCollidee);
  r.field("MainBelts", MainBelts);
  r.field("DisplayRemove", DisplayRemove);
  r.field("SwitchColl", SwitchColl);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("nextBtn", nextBtn);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("CollNailTray", CollNailTray);
  r.field("NewTray", NewTray);
  r.field("Protectors", Protectors);
  r.field("NewProtectors", NewProtectors);
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());

  // The strings are the names the scene's buttons call, so a spelling such as HAlfProtector must
  // stay in step with the scene even if the C++ method is renamed.
  r.method("FullProtector", &MOBILEManager::FullProtector);
  r.method("FirstQuarterProtector", &MOBILEManager::FirstQuarterProtector);
  r.method("HAlfProtector", &MOBILEManager::HAlfProtector);
  r.method("NewFirstProtector", &MOBILEManager::NewFirstProtector);
  r.method("New2", &MOBILEManager::New2);
  r.method("SwitchToDisplay", &MOBILEManager::SwitchToDisplay);
  r.method("SwitchToPhoto", &MOBILEManager::SwitchToPhoto);
  r.method("CameraButton", &MOBILEManager::CameraButton);
  r.method("Next", &MOBILEManager::Next);
  r.method("NextButton", &MOBILEManager::NextButton);
}

void MOBILEManager::start() {
  world().camera().aspect = kSceneAspect;
}

// An index past the end yields an empty ref and a warning instead of a read outside the vector:
// with two entries, index 2 logs "Protectors has no entry 2".
ObjectRef MOBILEManager::piece(const std::vector<ObjectRef>& pieces, size_t index,
                               std::string_view what) {
  if (index < pieces.size()) return pieces[index];
  world().log().warn(std::string(what) + " has no entry " + std::to_string(index));
  return {};
}

// First of the three peeling presses: piece 0 gives way to piece 1. Each piece is looked up once
// into a local, so a missing entry is warned about once although it is used twice.
void MOBILEManager::FullProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  const ObjectRef whole = piece(Protectors, 0, "Protectors");
  const ObjectRef quarter = piece(Protectors, 1, "Protectors");
  hide(whole, "Protectors");
  setColliderEnabled(whole, false, "Protectors");
  // The peeling has begun: the caption that asked for it has done its work.
  if (TextController* caption = TextController::of(world())) caption->StepDone();

  setColliderEnabled(quarter, true, "Protectors");
  show(quarter, "Protectors");
}

void MOBILEManager::FirstQuarterProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  const ObjectRef quarter = piece(Protectors, 1, "Protectors");
  const ObjectRef half = piece(Protectors, 2, "Protectors");
  hide(quarter, "Protectors");
  setColliderEnabled(quarter, false, "Protectors");
  setColliderEnabled(half, true, "Protectors");
  show(half, "Protectors");
}

void MOBILEManager::HAlfProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  const ObjectRef half = piece(Protectors, 2, "Protectors");
  hide(half, "Protectors");
  setColliderEnabled(half, false, "Protectors");
  hide(smallLeftArrow, "smallLeftArrow");
  // The finishing sound and particles hang on onStart, so they come as the 1 s slide begins, not
  // when the protector arrives.
  moveWorld(newProtector, kNewProtectorReady, kMoveSeconds).onStart([this] {
    playSound("Back Swipe");
    taskComplete(*this);
  });
  // Its place opens at once, while the new protector is still sliding in.
  setColliderEnabled(newProtectorCollidee, true, "newProtectorCollidee");
}

// The stages shown here and in New2 are NewProtectors entries 1 and 2; neither press touches entry
// 0. The colliders switched along with them belong to Protectors: from 0 to 1 here, from 1 to 2 in
// New2.
void MOBILEManager::NewFirstProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(newProtector, "newProtector");
  setColliderEnabled(newFirsstColl, false, "newFirsstColl");
  setColliderEnabled(piece(Protectors, 0, "Protectors"), false, "Protectors");
  setColliderEnabled(piece(Protectors, 1, "Protectors"), true, "Protectors");
  show(piece(NewProtectors, 1, "NewProtectors"), "NewProtectors");
}

void MOBILEManager::New2() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  setColliderEnabled(piece(Protectors, 1, "Protectors"), false, "Protectors");
  hide(piece(NewProtectors, 1, "NewProtectors"), "NewProtectors");
  setColliderEnabled(piece(Protectors, 2, "Protectors"), true, "Protectors");
  show(piece(NewProtectors, 2, "NewProtectors"), "NewProtectors");
  hide(smallArrowRight, "smallArrowRight");
  show(indicator, "indicator");
  // No other step of this controller enables the display switch, so SwitchToDisplay depends on
  // this line having run.
  setColliderEnabled(SwitchColl, true, "SwitchColl");
  taskComplete(*this);
}

void MOBILEManager::SwitchToDisplay() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(MainBelts, "MainBelts");
  show(DisplayRemove, "DisplayRemove");
  // The switch closes with the view it leaves, so the same press area cannot run this step twice.
  setColliderEnabled(SwitchColl, false, "SwitchColl");
  show(indicator, "indicator");
}

// The only handler without a sound.
void MOBILEManager::SwitchToPhoto() {
  if (Settinghandler::isDrag) return;
  hide(DisplayRemove, "DisplayRemove");
  setColliderEnabled(SwitchPhoto, false, "SwitchPhoto");
  hide(indicator, "indicator");
  show(TakePhoto, "TakePhoto");
}

void MOBILEManager::CameraButton() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  moveLocal(mobile, kPhoneForPhoto, kPhotoRiseSeconds).onComplete([this] { NextButton(); });
  // Gone at once, so a second press cannot start another rise.
  hide(cameraBtn, "cameraBtn");
}

// Only leaves the level. The unlock has been stored by NextButton by the time that step's button
// is on show.
void MOBILEManager::Next() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  changeSceneViaLoading(kSelectionScene);
}

// There is no isDrag test here: the call comes once, from the end of the phone's rise, and an
// early return would lose both the next button and the unlock.
void MOBILEManager::NextButton() {
  after(kNextButtonDelay, [this] {
    show(nextBtn, "nextBtn");
    // Stored in the same callback that shows the button, so a press on it cannot come before the
    // unlock. Playing the level again writes the same 3.
    world().store().set(store_keys::kLaptop, kLaptopUnlocked);
    taskComplete(*this);
  });
}

}  // namespace fb::mobile
