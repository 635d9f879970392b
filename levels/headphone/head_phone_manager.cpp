/*
 * Carries out the headphone level's tapped steps: swapping the control buttons, changing view,
 * turning screws out and in, injecting grease and leaving the level. A handler plays the swipe
 * sound, gives up while the settings lock is on, then changes the scene; the screws and the grease
 * finish their work in the completion callbacks of their moves. Three counters tell when a group
 * of four is done, and the last member of a group opens what follows by showing a hint and
 * enabling a collider, or by bringing up the next button. One indicator object serves several
 * hints, so the view switches hide it again.
 */
#include "levels/headphone/head_phone_manager.h"

#include "core/draggable_item.h"
#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::headphone {

namespace {
// Used both for the counter's reflected limit and for the test that ends the step, so a change
// here reaches the two together.
constexpr int32_t kButtonsOnCup = 4;
constexpr int32_t kScrewsOnCup = 4;
constexpr float kScrewTravel = 0.8f;
constexpr float kScrewTurnSeconds = 0.5f;
constexpr float kNextButtonDelay = 0.5f;
constexpr int32_t kDroneCameraUnlocked = 6;

// A local position, within the plunger's parent; kGunAway and kNewSpeakerReady below are world
// positions, so the values cannot be swapped between moveLocal and moveWorld.
constexpr Vec3 kPlungerPushed{0.332f, 0.312f, 0};
constexpr float kPlungerSeconds = 1;
constexpr float kGreaseFull = 1;
// Longer than kPlungerSeconds: the grease goes on growing for two seconds after the plunger has
// stopped, and the gun waits for the grease.
constexpr float kGreaseSeconds = 3;
constexpr Vec3 kGunAway{19.3f, -2.7f, 0};
constexpr Vec3 kNewSpeakerReady{6.97f, 2.12f, 0};
constexpr float kMoveSeconds = 1;

// Lists the scene may leave empty.
FieldFlags mayStayEmpty() {
  FieldFlags flags;
  flags.optional = true;
  return flags;
}

void taskComplete(const HeadPhoneManager& m) {
  playSound("Task Complete");
  playParticles(m.EndParticle);
}

// The entry of `list` at `index`, or nothing for an index the list does not have (a button
// wired to the wrong number must not bring the game down).
ObjectRef entry(const std::vector<ObjectRef>& list, int32_t index) {
  // In a list of four, 0 to 3 give an entry while -1 and 4 give an empty reference, which the
  // callers test before going on.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return list[static_cast<size_t>(index)];
}
}  // namespace

// The quoted names tie the scene's data to these members, so their odd spellings must stay as they
// are unless the scene changes too.
void HeadPhoneManager::reflect(Reflect& r) {
  r.field("greeeseParticle", greeeseParticle);
  r.field("inject", inject);
  r.field("injectArrow", injectArrow);
  r.field("GreeseGun", GreeseGun);
  r.field("newLens", newLens);
  r.field("newLensCOll", newLensCOll);
  r.field("SettingBtn", SettingBtn);
  r.field("speakerUnit", speakerUnit);
  r.field("keyRemover", keyRemover);
  r.field("tray", tray);
  r.field("newTray", newTray);
  r.field("brokenMoreTray", brokenMoreTray);
  r.field("newbrokenMoreTray", newbrokenMoreTray);
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("camIndicator", camIndicator);
  r.field("camArrow", camArrow);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("cameraBack", cameraBack);
  r.field("switchtoBtnsCOll", switchtoBtnsCOll);
  r.field("switchtoBackCOll", switchtoBackCOll);
  r.field("nextBtn", nextBtn);
  r.field("MainObj", MainObj);
  r.field("ButtonsObj", ButtonsObj);
  r.field("backObj", backObj);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("OutsideButtons", OutsideButtons);
  r.field("InsideButtons", InsideButtons);
  r.field("NewNuts", NewNuts);
  r.field("countBtns", countBtns, countsUpTo(kButtonsOnCup));
  r.field("completedNut", completedNut, countsUpTo(kScrewsOnCup));
  r.field("newcompletedNut", newcompletedNut, countsUpTo(kScrewsOnCup));
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());
  r.field("redEnd", redEnd);
  r.field("blueEnd", blueEnd);
  r.field("solderingGun", solderingGun);
  r.field("newBack", newBack);
  r.field("buffer", buffer);
  r.field("nailTray", nailTray);
  r.field("CameraInside", CameraInside);
  r.field("FrontCamera", FrontCamera);
  r.field("switchFront", switchFront);
  r.field("upperWireArrow", upperWireArrow);
  r.field("newBackMov", newBackMov);
  r.field("newProtector", newProtector);
  r.field("newProtectorCollidee", newProtectorCollidee);
  r.field("newFirsstColl", newFirsstColl);
  r.field("smallArrowRight", smallArrowRight);
  r.field("TakePhotoSwitch", TakePhotoSwitch);
  r.field("PhotoObj", PhotoObj);
  r.field("MainBg", MainBg);
  r.field("ball", ball);
  r.field("camera", camera);
  r.field("cameraBtn", cameraBtn);
  r.field("footballImage", footballImage);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("solderingParts", solderingParts);
  r.field("bufferGrunches", bufferGrunches);
  r.field("CollNailTray", CollNailTray);
  r.field("brokenMore", brokenMore);
  r.field("TrayBrokenMorebrokenMore", TrayBrokenMorebrokenMore);
  r.field("TrayBrokenMore", TrayBrokenMore);
  r.field("newTraymore", newTraymore);
  r.field("newMoreColl", newMoreColl);
  r.field("Protectors", Protectors);
  r.field("NewProtectors", NewProtectors);
  r.field("Arrayofthreads", Arrayofthreads, mayStayEmpty());
  r.field("threadsList", threadsList, mayStayEmpty());

  // These are the steps the scene can call by name; screwOut, newScrewIn and greaseApplied are
  // left out because only the animations' callbacks reach them.
  r.method("OutSidePressedButtons", &HeadPhoneManager::OutSidePressedButtons);
  r.method("SwitchToButtons", &HeadPhoneManager::SwitchToButtons);
  r.method("SwitchToBack", &HeadPhoneManager::SwitchToBack);
  r.method("NutMoved", &HeadPhoneManager::NutMoved);
  r.method("NewNutMoved", &HeadPhoneManager::NewNutMoved);
  r.method("NextButton", &HeadPhoneManager::NextButton);
  r.method("InjectionGreese", &HeadPhoneManager::InjectionGreese);
  r.method("Next", &HeadPhoneManager::Next);
}

// The sound comes before the answer, so a press under the lock is still heard. Call it once per
// press, or the sound plays twice.
bool HeadPhoneManager::swipeAndLocked() {
  playSound("Nails Swipe");
  return Settinghandler::isDrag;
}

void HeadPhoneManager::start() {
  world().camera().aspect = kSceneAspect;
}

// A press under the lock changes nothing and can be repeated later. An index outside the list is
// not counted either.
void HeadPhoneManager::OutSidePressedButtons(int32_t index) {
  if (swipeAndLocked()) return;
  const ObjectRef worn = entry(OutsideButtons, index);
  if (!worn) return;
  stopClip(worn, "OutsideButtons");
  // Closing the collider keeps the same button from being pressed again and counted twice.
  setColliderEnabled(worn, false, "OutsideButtons");
  ++countBtns;
  if (const ObjectRef fresh = entry(InsideButtons, index)) show(fresh, "InsideButtons");
  // The count has already been raised: the third button gives 3 and stops here, the fourth gives 4
  // and goes on.
  if (countBtns < kButtonsOnCup) return;
  taskComplete(*this);
  showHintOn(indicator, switchtoBackCOll, "indicator");
  setColliderEnabled(switchtoBackCOll, true, "switchtoBackCOll");
}

void HeadPhoneManager::SwitchToButtons() {
  if (swipeAndLocked()) return;
  taskComplete(*this);
  hide(MainObj, "MainObj");
  show(ButtonsObj, "ButtonsObj");
  // The way in is closed once used, so the switch and its completion effects do not run again from
  // this collider.
  setColliderEnabled(switchtoBtnsCOll, false, "switchtoBtnsCOll");
  hide(indicator, "indicator");
}

// Reached through the collider that the fourth control button opens, and closes it again.
void HeadPhoneManager::SwitchToBack() {
  if (swipeAndLocked()) return;
  taskComplete(*this);
  hide(ButtonsObj, "ButtonsObj");
  show(backObj, "backObj");
  setColliderEnabled(switchtoBackCOll, false, "switchtoBackCOll");
  hide(indicator, "indicator");
}

// The tap only starts the movement; the screw is counted in screwOut when its half-second move
// ends, so quick taps on several screws can overlap.
void HeadPhoneManager::NutMoved(int32_t index) {
  const ObjectRef screw = entry(Nuts, index);
  GameObject* s = screw ? need(screw, "Nuts") : nullptr;
  if (!s) return;
  // Off before the lock test: under the lock this screw is simply lost.
  setColliderEnabled(screw, false, "Nuts");
  if (swipeAndLocked()) return;
  // The screw drops out: its world y less 0.8, applied to its local y.
  rotateTo(screw, s->localRotation() + kScrewTurnDegrees, kScrewTurnSeconds);
  moveLocalY(screw, s->worldPosition().y - kScrewTravel, kScrewTurnSeconds).onComplete([this] {
    screwOut();
  });
}

// Runs once for each finished screw move; the first three only raise the count.
void HeadPhoneManager::screwOut() {
  ++completedNut;
  if (completedNut < kScrewsOnCup) return;
  taskComplete(*this);
  // The caption controller may be absent from the scene, and the step must still open the dial.
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  // The ring goes to the dial, on the cup's slider above the pad.
  showHintOn(indicator, cameraBack, "indicator");
  setColliderEnabled(cameraBack, true, "cameraBack");
}

// Mirrors NutMoved with the turn and the travel reversed, and likewise spends the screw's collider
// before the lock test.
void HeadPhoneManager::NewNutMoved(int32_t index) {
  const ObjectRef screw = entry(NewNuts, index);
  GameObject* s = screw ? need(screw, "NewNuts") : nullptr;
  if (!s) return;
  setColliderEnabled(screw, false, "NewNuts");
  if (swipeAndLocked()) return;
  // The new screw goes in: its world y plus 0.8, applied to its local y.
  rotateTo(screw, s->localRotation() - kScrewTurnDegrees, kScrewTurnSeconds);
  moveLocalY(screw, s->worldPosition().y + kScrewTravel, kScrewTurnSeconds).onComplete([this] {
    newScrewIn();
  });
}

// Counts apart from completedNut, since old and new screws are separate groups; the fourth one
// leads to the level's ending.
void HeadPhoneManager::newScrewIn() {
  ++newcompletedNut;
  if (newcompletedNut < kScrewsOnCup) return;
  taskComplete(*this);
  NextButton();
}

void HeadPhoneManager::NextButton() {
  after(kNextButtonDelay, [this] {
    show(nextBtn, "nextBtn");
    // Stored in the same callback that shows the button, so the unlock is already recorded when
    // the player can press it.
    world().store().set(store_keys::kDroneCamera, kDroneCameraUnlocked);
  });
}

// The arrow goes even when the lock then stops the push. The plunger's collider is not closed
// here, so a further push can start the sequence again.
void HeadPhoneManager::InjectionGreese() {
  hide(injectArrow, "injectArrow");
  if (swipeAndLocked()) return;
  moveLocal(inject, kPlungerPushed, kPlungerSeconds);
  // The longer of the two animations drives the sequence. From the push, 3 seconds of grease, 1 of
  // the gun leaving and 1 of the speaker arriving make about 5 before the speaker's place opens.
  scaleTo(greeeseParticle, kGreaseFull, kGreaseSeconds).onComplete([this] { greaseApplied(); });
}

// The seat is greased: the gun leaves, then the new speaker comes in and its place opens.
void HeadPhoneManager::greaseApplied() {
  moveWorld(GreeseGun, kGunAway, kMoveSeconds)
      .onStart([this] {
        playSound("Back Swipe");
        taskComplete(*this);
      })
      .onComplete([this] {
        // A speaker already seated stays there: a second push of the plunger during the
        // injection ends here after the player has put the speaker in.
        if (newSpeakerInPlace()) return;
        moveWorld(newLens, kNewSpeakerReady, kMoveSeconds).onComplete([this] {
          // Waits for the speaker to arrive, so its place does not open while this move is still
          // carrying it.
          setColliderEnabled(newLensCOll, true, "newLensCOll");
        });
      });
}

// Depends on the drop removing the DraggableItem component; if seating ever kept it, a repeated
// injection would pull the speaker back out. An empty newLens counts as not in place.
bool HeadPhoneManager::newSpeakerInPlace() const {
  const GameObject* speaker = newLens.get();
  return speaker && !speaker->get<DraggableItem>();
}

void HeadPhoneManager::Next() {
  if (swipeAndLocked()) return;
  changeSceneViaLoading(kSelectionScene);
}

}  // namespace fb::headphone
