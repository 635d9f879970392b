/*
 * Runs the game console repair level from the controller's side: it holds the scene objects,
 * counts finished screws and buttons, and moves the level on one tap at a time. A tap handler
 * usually hides or locks the stage just used, then shows the next object and enables its collider,
 * so the colliders decide what the player can do next. The drop target fills the gaps between
 * these handlers, enabling colliders such as newFirsstColl and switchtoBtnsCOll when dragged items
 * have been placed. The three counters are shared state that gates the larger steps, and the last
 * new screw leads to the delayed next button and the store write.
 */
#include "levels/console/game_console_manager.h"

#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::console {

namespace {
// These three totals serve twice: as the bounds given to countsUpTo in reflect and as the
// thresholds the handlers compare with. Each has to agree with the number of objects wired in the
// scene; with five outside buttons, for example, the way to the back would already open at the
// fourth.
constexpr int32_t kScrewsOnCover = 4;
constexpr int32_t kNewScrews = 4;
constexpr int32_t kOutsideButtons = 4;
constexpr float kScrewTravel = 0.8f;
constexpr float kScrewTurnSeconds = 0.5f;
constexpr float kMoveSeconds = 1;
constexpr float kNextButtonDelay = 0.5f;
// A world position, as it is passed to moveWorld; most of the drop target's board and tray
// positions are local ones.
constexpr Vec3 kNewProtectorReady{5.58f, -2.45f, 0};

// The wire lists: one is made empty with the controller and nothing in this level uses either.
FieldFlags mayStayEmpty() {
  FieldFlags flags;
  flags.optional = true;
  return flags;
}

// Fixes the flag of setColliderEnabled so that the handlers read as on and off steps; `what` is
// the list or field name a warning will show.
void enableCollider(ObjectRef o, std::string_view what) {
  setColliderEnabled(o, true, what);
}
void disableCollider(ObjectRef o, std::string_view what) {
  setColliderEnabled(o, false, what);
}
}  // namespace

// The strings are the names the fields and methods are registered under, separate from the C++
// identifiers. Renaming a member in code therefore does not rename its entry here, and changing a
// string changes what outside users of the name must ask for.
void GameConsoleManager::reflect(Reflect& r) {
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("camIndicator", camIndicator);
  r.field("camArrow", camArrow);
  r.field("smallArrowRight", smallArrowRight);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("upperWireArrow", upperWireArrow);
  r.field("tray", tray);
  r.field("newTray", newTray);
  r.field("nailTray", nailTray);
  r.field("CameraInside", CameraInside);
  r.field("brokenMoreTray", brokenMoreTray);
  r.field("newbrokenMoreTray", newbrokenMoreTray);
  r.field("newBackMov", newBackMov);
  r.field("newProtector", newProtector);
  r.field("newLens", newLens);
  r.field("cameraBack", cameraBack);
  r.field("redEnd", redEnd);
  r.field("blueEnd", blueEnd);
  r.field("switchFront", switchFront);
  r.field("newProtectorCollidee", newProtectorCollidee);
  r.field("newFirsstColl", newFirsstColl);
  r.field("newLensCOll", newLensCOll);
  r.field("switchtoBtnsCOll", switchtoBtnsCOll);
  r.field("switchtoBackCOll", switchtoBackCOll);
  r.field("nextBtn", nextBtn);
  r.field("MainObj", MainObj);
  r.field("ButtonsObj", ButtonsObj);
  r.field("backObj", backObj);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("CollNailTray", CollNailTray);
  r.field("OutsideButtons", OutsideButtons);
  r.field("InsideButtons", InsideButtons);
  r.field("brokenMore", brokenMore);
  r.field("TrayBrokenMore", TrayBrokenMore);
  r.field("newMoreColl", newMoreColl);
  r.field("Protectors", Protectors);
  r.field("NewProtectors", NewProtectors);
  r.field("NewNuts", NewNuts);
  r.field("countBtns", countBtns, countsUpTo(kOutsideButtons));
  r.field("completedNut", completedNut, countsUpTo(kScrewsOnCover));
  r.field("newcompletedNut", newcompletedNut, countsUpTo(kNewScrews));
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());
  r.field("solderingGun", solderingGun);
  r.field("newBack", newBack);
  r.field("buffer", buffer);
  r.field("FrontCamera", FrontCamera);
  r.field("TakePhotoSwitch", TakePhotoSwitch);
  r.field("PhotoObj", PhotoObj);
  r.field("MainBg", MainBg);
  r.field("ball", ball);
  r.field("camera", camera);
  r.field("cameraBtn", cameraBtn);
  r.field("footballImage", footballImage);
  r.field("solderingParts", solderingParts);
  r.field("bufferGrunches", bufferGrunches);
  r.field("TrayBrokenMorebrokenMore", TrayBrokenMorebrokenMore);
  r.field("newTraymore", newTraymore);
  r.field("Arrayofthreads", Arrayofthreads, mayStayEmpty());
  r.field("threadsList", threadsList, mayStayEmpty());

  r.method("FullProtector", &GameConsoleManager::FullProtector);
  r.method("FirstQuarterProtector", &GameConsoleManager::FirstQuarterProtector);
  r.method("HAlfProtector", &GameConsoleManager::HAlfProtector);
  r.method("NewFirstProtector", &GameConsoleManager::NewFirstProtector);
  r.method("New2", &GameConsoleManager::New2);
  r.method("OutSidePressedButtons", &GameConsoleManager::OutSidePressedButtons);
  r.method("SwitchToButtons", &GameConsoleManager::SwitchToButtons);
  r.method("SwitchToBack", &GameConsoleManager::SwitchToBack);
  r.method("NutMoved", &GameConsoleManager::NutMoved);
  r.method("NewNutMoved", &GameConsoleManager::NewNutMoved);
  r.method("Next", &GameConsoleManager::Next);
  r.method("NextButton", &GameConsoleManager::NextButton);
}

void GameConsoleManager::start() {
  world().camera().aspect = kSceneAspect;
}

// Marks the end of a step, not only of the level, so it runs many times in one play-through. The
// particles need no label because playParticles already defaults to "EndParticle".
void GameConsoleManager::taskComplete() {
  playSound("Task Complete");
  playParticles(EndParticle);
}

// Turns an index from the scene into a reference without reading outside the list. With four
// entries, index 3 gives the last one, while 4 and -1 both give an empty reference.
ObjectRef GameConsoleManager::member(const std::vector<ObjectRef>& group, int32_t index) {
  // A miswired button or a short list in the scene: the step finds nothing and warns.
  if (index < 0 || static_cast<size_t>(index) >= group.size()) return {};
  return group[static_cast<size_t>(index)];
}

// The old protector's first stage is peeled back to its second.
void GameConsoleManager::FullProtector() {
  playSound("Nails Swipe");
  // While isDrag is set the tap only makes its sound. The return comes before any collider
  // changes, so this stage stays tappable and can be tried again.
  if (Settinghandler::isDrag) return;
  hide(member(Protectors, 0), "Protectors");
  disableCollider(member(Protectors, 0), "Protectors");
  enableCollider(member(Protectors, 1), "Protectors");
  show(member(Protectors, 1), "Protectors");
}

// The same exchange as FullProtector one stage further on: entry 1 gives way to entry 2, whose
// collider was off until its turn if the scene starts it that way.
void GameConsoleManager::FirstQuarterProtector() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  hide(member(Protectors, 1), "Protectors");
  disableCollider(member(Protectors, 1), "Protectors");
  enableCollider(member(Protectors, 2), "Protectors");
  show(member(Protectors, 2), "Protectors");
}

// The last of the old protector comes off and the new one slides in, ready to be dragged on.
void GameConsoleManager::HAlfProtector() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  hide(member(Protectors, 2), "Protectors");
  disableCollider(member(Protectors, 2), "Protectors");
  hide(smallLeftArrow, "smallLeftArrow");
  // The sound and the step's celebration belong to the start of the slide, so they do not wait the
  // second it takes. The colliders below are likewise enabled as soon as the move has been
  // requested, not on its completion.
  moveWorld(newProtector, kNewProtectorReady, kMoveSeconds).onStart([this] {
    playSound("Back Swipe");
    taskComplete();
  });
  enableCollider(newProtector, "newProtector");
  enableCollider(newProtectorCollidee, "newProtectorCollidee");
}

// Follows the drag: the drop target enables newFirsstColl once the new protector has finished
// sliding onto its place. The dragged object is then replaced by entry 1 of NewProtectors, and
// New2 later replaces that with entry 2.
void GameConsoleManager::NewFirstProtector() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  hide(newProtector, "newProtector");
  disableCollider(newFirsstColl, "newFirsstColl");
  disableCollider(member(Protectors, 0), "Protectors");
  enableCollider(member(NewProtectors, 1), "NewProtectors");
  show(member(NewProtectors, 1), "NewProtectors");
}

// The new protector sits flat; the first broken parts wake again (those still draggable only).
void GameConsoleManager::New2() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  taskComplete();
  disableCollider(member(Protectors, 1), "Protectors");
  hide(member(NewProtectors, 1), "NewProtectors");
  enableCollider(member(Protectors, 2), "Protectors");
  show(member(NewProtectors, 2), "NewProtectors");
  hide(smallArrowRight, "smallArrowRight");
  // A part already in the tray lost its collider there; it only plays its clip.
  for (const ObjectRef& part : BrokenParts) {
    playClip(part, "BrokenParts");
    enableCollider(part, "BrokenParts");
  }
}

// One index addresses both lists, so an outside button and the inside button it reveals must stand
// at the same position in each.
void GameConsoleManager::OutSidePressedButtons(int32_t index) {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  const ObjectRef outside = member(OutsideButtons, index);
  const ObjectRef inside = member(InsideButtons, index);
  // Both partners are required before anything changes, so a gap in either list leaves the button
  // and the count untouched.
  if (!outside || !inside) return;
  stopClip(outside, "OutsideButtons");
  // The collider goes off before the count rises, so that one button does not count twice.
  disableCollider(outside, "OutsideButtons");
  ++countBtns;
  show(inside, "InsideButtons");
  // The first three buttons return here with counts 1 to 3; the fourth makes 4 < 4 false and opens
  // the switch to the back.
  if (countBtns < kOutsideButtons) return;
  taskComplete();
  show(indicator, "indicator");
  enableCollider(switchtoBackCOll, "switchtoBackCOll");
}

// Takes over once the drop target's Buttons check has shown the indicator and enabled
// switchtoBtnsCOll; both are undone here so the switch is not offered again.
void GameConsoleManager::SwitchToButtons() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  taskComplete();
  hide(MainObj, "MainObj");
  show(ButtonsObj, "ButtonsObj");
  disableCollider(switchtoBtnsCOll, "switchtoBtnsCOll");
  hide(indicator, "indicator");
}

// Exchanges the buttons view for the back and withdraws the indicator and collider that
// OutSidePressedButtons offered after its last button.
void GameConsoleManager::SwitchToBack() {
  playSound("Nails Swipe");
  taskComplete();
  if (Settinghandler::isDrag) return;
  hide(ButtonsObj, "ButtonsObj");
  show(backObj, "backObj");
  disableCollider(switchtoBackCOll, "switchtoBackCOll");
  hide(indicator, "indicator");
  // The second new parts' places open one by one, as their parts are pressed.
  for (const ObjectRef& place : newMoreColl) disableCollider(place, "newMoreColl");
}

void GameConsoleManager::NutMoved(int32_t index) {
  const ObjectRef screw = member(Nuts, index);
  // The reference is tested first, so an index outside the list ends quietly here; need then gives
  // the object itself, whose rotation and position are read below.
  GameObject* s = screw ? need(screw, "Nuts") : nullptr;
  if (!s) return;
  // Off at once, so the same screw cannot be counted twice.
  disableCollider(screw, "Nuts");
  setAnimatorEnabled(screw, false, "Nuts");
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  // Relies on this screw's collider already being off. The caption therefore advances on the tap
  // of the last screw, about half a second before screwOut counts it.
  if (noneLeftToTap(Nuts))
    if (TextController* caption = TextController::of(world())) caption->StepDone();
  // The screw backs out: its world y less 0.8, applied to its local y.
  rotateTo(screw, s->localRotation() + kScrewTurnDegrees, kScrewTurnSeconds);
  // The target is worked out once, before the move: a screw at world y 1.5 is sent to local y 0.7.
  // Turn and travel both last half a second, but only the travel carries the callback, so each
  // screw reports once.
  moveLocalY(screw, s->worldPosition().y - kScrewTravel, kScrewTurnSeconds).onComplete([this] {
    screwOut();
  });
}

// Counts screws that have finished moving rather than taps, so the cover cannot be taken while the
// last one is still turning. Three calls return early; the fourth enables cameraBack.
void GameConsoleManager::screwOut() {
  ++completedNut;
  if (completedNut < kScrewsOnCover) return;
  taskComplete();
  show(indicator, "indicator");
  enableCollider(cameraBack, "cameraBack");
}

// The counterpart of NutMoved for the new back, turning the other way and advancing no caption.
void GameConsoleManager::NewNutMoved(int32_t index) {
  const ObjectRef screw = member(NewNuts, index);
  GameObject* s = screw ? need(screw, "NewNuts") : nullptr;
  if (!s) return;
  disableCollider(screw, "NewNuts");
  setAnimatorEnabled(screw, false, "NewNuts");
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  // The screw goes in: its world y plus 0.8, applied to its local y.
  rotateTo(screw, s->localRotation() - kScrewTurnDegrees, kScrewTurnSeconds);
  // With the sign reversed, a screw at world y 1.5 is sent to local y 2.3, and the count again
  // waits for the travel to end.
  moveLocalY(screw, s->worldPosition().y + kScrewTravel, kScrewTurnSeconds).onComplete([this] {
    newScrewIn();
  });
}

// The fourth screw celebrates at once and calls NextButton directly, which celebrates again when
// its delay is over.
void GameConsoleManager::newScrewIn() {
  ++newcompletedNut;
  if (newcompletedNut < kNewScrews) return;
  taskComplete();
  NextButton();
}

void GameConsoleManager::Next() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  changeSceneViaLoading(kSelectionScene);
}

// The store value is written when the button appears, not when Next runs, so it does not depend on
// the player pressing the button.
void GameConsoleManager::NextButton() {
  after(kNextButtonDelay, [this] {
    show(nextBtn, "nextBtn");
    world().store().set(store_keys::kHeadPhone, 5);
    taskComplete();
  });
}

}  // namespace fb::console
