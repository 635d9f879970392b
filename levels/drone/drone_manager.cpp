/*
 * Drives the level from button presses: a step plays its sound, gives up while
 * Settinghandler::isDrag is set, then changes the scene or starts a move whose completion carries
 * on the work. Counters gather the buttons and nuts, and the fourth of a kind opens the next stage
 * by enabling a collider or ends the level. The take-off and the last new nut both finish in
 * NextButton. The new lens can also be brought in by CollisionDrone's buffer step, so both paths
 * ask newLensInPlace before moving it.
 */
#include "levels/drone/drone_manager.h"

#include "core/draggable_item.h"
#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"

namespace fb::drone {

namespace {
// The steps compare with these numbers, not with the lists' lengths: a scene with three outside
// buttons would stop at a count of 3 and never open the back view.
constexpr int32_t kOutsideButtons = 4;
constexpr int32_t kNuts = 4;
constexpr float kNutTravel = 0.8f;
constexpr float kNutSeconds = 0.5f;
constexpr float kMoveSeconds = 1;
constexpr float kGreaseSeconds = 3;
constexpr float kTakeOffDelay = 1;
constexpr float kNextButtonDelay = 0.5f;

// The first two are local positions, used with moveLocal; the last two are world positions, used
// with moveWorld.
constexpr Vec3 kTakenOff{0, 2.23f, 0};
constexpr Vec3 kInjectorOn{0.332f, 0.312f, 0};
constexpr Vec3 kGreaseGunAway{19.3f, -2.7f, 0};
constexpr Vec3 kGreasedLensReady{6.97f, 2.12f, 0};

// Guards the indexes that come from the scene's buttons. With four entries 0 to 3 pass, while -1
// and 4 do not; an empty list accepts nothing.
template <class T>
bool inRange(const std::vector<T>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size();
}
}  // namespace

void DroneManager::reflect(Reflect& r) {
  r.field("greeeseParticle", greeeseParticle);
  r.field("inject", inject);
  r.field("injectArrow", injectArrow);
  r.field("speakerUnit", speakerUnit);
  r.field("GreeseGun", GreeseGun);
  r.field("cameraBack", cameraBack);
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("tray", tray);
  r.field("newTray", newTray);
  r.field("buffer", buffer);
  r.field("switchFront", switchFront);
  r.field("brokenMoreTray", brokenMoreTray);
  r.field("newbrokenMoreTray", newbrokenMoreTray);
  r.field("camIndicator", camIndicator);
  r.field("camArrow", camArrow);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("newLens", newLens);
  r.field("newLensCOll", newLensCOll);
  r.field("nextBtn", nextBtn);
  r.field("MainObj", MainObj);
  r.field("ButtonsObj", ButtonsObj);
  r.field("switchtoBtnsCOll", switchtoBtnsCOll);
  r.field("backObj", backObj);
  r.field("switchtoBackCOll", switchtoBackCOll);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("bufferGrunches", bufferGrunches);
  r.field("CollNailTray", CollNailTray);
  r.field("OutsideButtons", OutsideButtons);
  r.field("InsideButtons", InsideButtons);
  r.field("newMoreColl", newMoreColl);
  // These limits are the same constants the steps test, so a changed count stays in step with
  // both.
  r.field("countBtns", countBtns, countsUpTo(kOutsideButtons));
  r.field("completedNut", completedNut, countsUpTo(kNuts));
  r.field("newcompletedNut", newcompletedNut, countsUpTo(kNuts));
  r.field("NewNuts", NewNuts);
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());
  r.field("speed", speed);

  r.method("OutSidePressedButtons", &DroneManager::OutSidePressedButtons);
  r.method("SwitchToButtons", &DroneManager::SwitchToButtons);
  r.method("SwitchToBack", &DroneManager::SwitchToBack);
  r.method("DroneFly", &DroneManager::DroneFly);
  r.method("NutMoved", &DroneManager::NutMoved);
  r.method("NewNutMoved", &DroneManager::NewNutMoved);
  r.method("InjectionGreese", &DroneManager::InjectionGreese);
  r.method("Next", &DroneManager::Next);
  r.method("NextButton", &DroneManager::NextButton);
}

void DroneManager::start() {
  world().camera().aspect = kSceneAspect;
}

// The turn is per frame, not per second: it goes on while the settings panel has stopped time.
void DroneManager::update() {
  spinPropellers();
}

// Walks from backObj to its first child and turns that child's children, so the order of children
// under backObj matters. Nothing turns while the view is hidden. A speed of 6 gives 360 degrees a
// second at 60 frames a second, and half that at 30.
void DroneManager::spinPropellers() {
  const GameObject* view = backObj.get();
  if (!view || !view->activeInHierarchy() || view->children().empty()) return;
  const GameObject* propellers = view->children().front().get();
  if (!propellers) return;
  for (const ObjectRef& propeller : propellers->children())
    if (GameObject* p = propeller.get()) p->setLocalRotation(p->localRotation() + speed);
}

void DroneManager::taskComplete() {
  playSound("Task Complete");
  playParticles(EndParticle);
}

void DroneManager::OutSidePressedButtons(int32_t index) {
  if (!inRange(OutsideButtons, index) || !inRange(InsideButtons, index)) return;  // miswired
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  const auto i = static_cast<size_t>(index);
  stopClip(OutsideButtons[i], "OutsideButtons");
  // A closed button cannot be pressed again, so countBtns counts different buttons, unlike the
  // nuts' counters.
  setColliderEnabled(OutsideButtons[i], false, "OutsideButtons");
  ++countBtns;
  show(InsideButtons[i], "InsideButtons");
  if (countBtns < kOutsideButtons) return;
  taskComplete();
  show(indicator, "indicator");
  setColliderEnabled(switchtoBackCOll, true, "switchtoBackCOll");
}

void DroneManager::SwitchToButtons() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  taskComplete();
  hide(MainObj, "MainObj");
  show(ButtonsObj, "ButtonsObj");
  setColliderEnabled(switchtoBtnsCOll, false, "switchtoBtnsCOll");
  hide(indicator, "indicator");
}

void DroneManager::SwitchToBack() {
  playSound("Nails Swipe");
  taskComplete();
  if (Settinghandler::isDrag) return;
  hide(ButtonsObj, "ButtonsObj");
  show(backObj, "backObj");
  hide(indicator, "indicator");
  // With no lock in the way, the next button shows 2.5 s after the press: 1 s of waiting, 1 s of
  // take-off and the 0.5 s delay in NextButton.
  after(kTakeOffDelay, [this] { takeOffWhenUnlocked(); });
}

// The panel stops game time, so the take-off normally comes after it closes; should the lock
// still be set when the second is up, the drone waits on the pad until it is cleared rather
// than never leaving.
void DroneManager::takeOffWhenUnlocked() {
  if (Settinghandler::isDrag) {
    // Asks again through the timer instead of looping here, so this call returns and the lock has
    // a chance to be cleared.
    after(0, [this] { takeOffWhenUnlocked(); });
    return;
  }
  DroneFly();
}

// Gives up for good when locked, which is why the wait sits in takeOffWhenUnlocked. The whole
// backObj view rises, with the propellers still turning under it.
void DroneManager::DroneFly() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  moveLocal(backObj, kTakenOff, kMoveSeconds).onComplete([this] { NextButton(); });
}

void DroneManager::NutMoved(int32_t index) {
  if (!inRange(Nuts, index)) return;  // a miswired button
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  const ObjectRef nut = Nuts[static_cast<size_t>(index)];
  GameObject* n = need(nut, "Nuts");
  if (!n) return;
  // The nut keeps its collider: pressed again, it moves on by the same rule and counts again.
  // The target comes from the world y and is applied to the local y.
  rotateTo(nut, n->localRotation() + kScrewTurnDegrees, kNutSeconds);
  // A nut at world y 1.2 is sent to local y 0.4. It counts when the move ends, not when it is
  // pressed, so the cover is freed only after the fourth nut has finished moving.
  moveLocalY(nut, n->worldPosition().y - kNutTravel, kNutSeconds).onComplete([this] { nutOut(); });
}

void DroneManager::nutOut() {
  ++completedNut;
  if (completedNut < kNuts) return;
  taskComplete();
  show(indicator, "indicator");
  setColliderEnabled(cameraBack, true, "cameraBack");
}

void DroneManager::NewNutMoved(int32_t index) {
  if (!inRange(NewNuts, index)) return;  // a miswired button
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  const ObjectRef nut = NewNuts[static_cast<size_t>(index)];
  GameObject* n = need(nut, "NewNuts");
  if (!n) return;
  rotateTo(nut, n->localRotation() - kScrewTurnDegrees, kNutSeconds);
  moveLocalY(nut, n->worldPosition().y + kNutTravel, kNutSeconds).onComplete([this] {
    newNutIn();
  });
}

void DroneManager::newNutIn() {
  ++newcompletedNut;
  if (newcompletedNut >= kNuts) NextButton();
}

// The injector goes onto the drone and the grease swells for 3 s; then the grease gun leaves,
// and once it is off the new lens comes in and its place opens.
void DroneManager::InjectionGreese() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  moveLocal(inject, kInjectorOn, kMoveSeconds);
  hide(injectArrow, "injectArrow");
  scaleTo(greeeseParticle, 1, kGreaseSeconds).onComplete([this] {
    moveWorld(GreeseGun, kGreaseGunAway, kMoveSeconds)
        .onStart([this] {
          taskComplete();
          playSound("Back Swipe");
        })
        .onComplete([this] {
          // A lens already on its mount stays there (greasing after the lens is in).
          if (newLensInPlace()) return;
          moveWorld(newLens, kGreasedLensReady, kMoveSeconds).onComplete([this] {
            setColliderEnabled(newLensCOll, true, "newLensCOll");
          });
        });
  });
}

// Judged by the component rather than a flag: a lens that still carries its DraggableItem is
// loose, one without it counts as mounted. An empty reference gives false.
bool DroneManager::newLensInPlace() const {
  const GameObject* lens = newLens.get();
  return lens && !lens->get<DraggableItem>();
}

void DroneManager::Next() {
  playSound("Nails Swipe");
  if (Settinghandler::isDrag) return;
  changeSceneViaLoading(kSelectionScene);
}

void DroneManager::NextButton() {
  after(kNextButtonDelay, [this] {
    show(nextBtn, "nextBtn");
    taskComplete();
  });
}

}  // namespace fb::drone
