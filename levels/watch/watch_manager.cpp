/*
 * Runs the watch level's button presses: peeling the old film, pressing down the new one, opening
 * the display view and undoing the cover's nuts. These presses alternate with drops handled by
 * CollisionWatch, and the two sides hand over by switching colliders: HAlfProtector opens the new
 * film's place, the drop there opens the first pressing area, New4 frees the old belts, and the
 * second new belt leads to the display switch. From the display view the repair goes on either
 * through the nuts and the steel cover or straight through the display.
 */
#include "levels/watch/watch_manager.h"

#include "core/item_kinds.h"
#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"
#include "shell/text_controller.h"

namespace fb::watch {

namespace {
// Used twice: as the limit given to countsUpTo for completedNut in reflect, and as the count at
// which nutOut frees the cover.
constexpr int32_t kNutsOnCover = 8;
constexpr float kNutDrop = 0.5f;
// Shared by the turn and the drop, which run together. The fade of kMoveSeconds follows, so a nut
// is counted about 1.5 s after its press.
constexpr float kNutTurnSeconds = 0.5f;
constexpr float kMoveSeconds = 1;
constexpr Vec3 kNewFilmReady{6.19f, -3.33f, 0};

void taskComplete(const WATCHManager& m) {
  playSound("Task Complete");
  playParticles(m.EndParticle);
}
// An index past the end gives an empty ref without a warning: at(NewProtectors, 3) on a list of
// three entries returns ObjectRef{}. The index in the callers' labels, such as "NewProtectors[3]",
// tells the stages apart.
ObjectRef at(const std::vector<ObjectRef>& group, size_t index) {
  return index < group.size() ? group[index] : ObjectRef{};
}
}  // namespace

void WATCHManager::reflect(Reflect& r) {
  r.field("indicator", indicator);
  r.field("ArrowIndicator", ArrowIndicator);
  r.field("tray", tray);
  r.field("newtray", newtray);
  r.field("DisplayNew", DisplayNew);
  r.field("backSteel", backSteel);
  r.field("Rust", Rust);
  r.field("newProtector", newProtector);
  r.field("smallArrowRight", smallArrowRight);
  r.field("newFirsstColl", newFirsstColl);
  r.field("newProtectorCollidee", newProtectorCollidee);
  r.field("newbelts", newbelts);
  r.field("collNewBelts", collNewBelts);
  r.field("MainWatch", MainWatch);
  r.field("MainBelts", MainBelts);
  r.field("DisplayRemove", DisplayRemove);
  r.field("SwitchColl", SwitchColl);
  r.field("colorfull", colorfull);
  r.field("smallArrow", smallArrow);
  r.field("smallLeftArrow", smallLeftArrow);
  r.field("nextBtn", nextBtn);
  r.field("nailtray", nailtray);
  r.field("rustRemover", rustRemover);
  r.field("BrokenTrayParts", BrokenTrayParts);
  r.field("BrokenParts", BrokenParts);
  r.field("NewTrayColl", NewTrayColl);
  r.field("Nuts", Nuts);
  r.field("CollNailTray", CollNailTray);
  r.field("Protectors", Protectors);
  r.field("NewProtectors", NewProtectors);
  r.field("belts", belts);
  r.field("upperBelts", upperBelts);
  r.field("LowerBelts", LowerBelts);
  r.field("completedNut", completedNut, countsUpTo(kNutsOnCover));
  r.field("EndParticle", EndParticle, carrying<ParticleEffect>());

  // Buttons reach these methods through the strings, so the strings must keep matching the scene.
  // NutMoved is the one that takes an argument, the nut's index in Nuts.
  r.method("FullProtector", &WATCHManager::FullProtector);
  r.method("FirstQuarterProtector", &WATCHManager::FirstQuarterProtector);
  r.method("HAlfProtector", &WATCHManager::HAlfProtector);
  r.method("NewFirstProtector", &WATCHManager::NewFirstProtector);
  r.method("New2", &WATCHManager::New2);
  r.method("New4", &WATCHManager::New4);
  r.method("SwitchToDisplay", &WATCHManager::SwitchToDisplay);
  r.method("NutMoved", &WATCHManager::NutMoved);
  r.method("Next", &WATCHManager::Next);
}

void WATCHManager::start() {
  world().camera().aspect = kSceneAspect;
}

// The scratched film comes up a quarter at a time: each press hides one stage and opens the next.
void WATCHManager::FullProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(at(Protectors, 0), "Protectors[0]");
  setColliderEnabled(at(Protectors, 0), false, "Protectors[0]");
  // The peeling has begun: the caption that asked for it has done its work.
  if (TextController* caption = TextController::of(world())) caption->StepDone();

  setColliderEnabled(at(Protectors, 1), true, "Protectors[1]");
  show(at(Protectors, 1), "Protectors[1]");
}

void WATCHManager::FirstQuarterProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(at(Protectors, 1), "Protectors[1]");
  setColliderEnabled(at(Protectors, 1), false, "Protectors[1]");
  setColliderEnabled(at(Protectors, 2), true, "Protectors[2]");
  show(at(Protectors, 2), "Protectors[2]");
}

// The last of the old film is off; the new film slides in and its place on the watch opens.
void WATCHManager::HAlfProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(at(Protectors, 2), "Protectors[2]");
  setColliderEnabled(at(Protectors, 2), false, "Protectors[2]");
  hide(smallLeftArrow, "smallLeftArrow");
  // The place opens only when the 1 s slide has ended, so the film cannot be dropped there on its
  // way in. The finishing effect waits for the same moment.
  moveWorld(newProtector, kNewFilmReady, kMoveSeconds)
      .onStart([] { playSound("Back Swipe"); })
      .onComplete([this] {
        taskComplete(*this);
        setColliderEnabled(newProtectorCollidee, true, "newProtectorCollidee");
      });
}

// The film lying on the watch is pressed down stage by stage. The old film's areas are switched
// as well, though the peeling has hidden them already.
void WATCHManager::NewFirstProtector() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  // The film the player dragged gives way to stage 1 of NewProtectors, the picture that New2 and
  // New4 then carry on to stages 2 and 3.
  hide(newProtector, "newProtector");
  setColliderEnabled(at(Protectors, 0), false, "Protectors[0]");
  setColliderEnabled(at(Protectors, 1), true, "Protectors[1]");
  show(at(NewProtectors, 1), "NewProtectors[1]");
}

// Middle press of three: stage 1 gives way to stage 2, and the press area moves from Protectors[1]
// to Protectors[2], which New4 closes.
void WATCHManager::New2() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  setColliderEnabled(at(Protectors, 1), false, "Protectors[1]");
  hide(at(NewProtectors, 1), "NewProtectors[1]");
  setColliderEnabled(at(Protectors, 2), true, "Protectors[2]");
  show(at(NewProtectors, 2), "NewProtectors[2]");
}

// The new film is on; the old belts start wobbling and can be taken off.
void WATCHManager::New4() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  taskComplete(*this);
  setColliderEnabled(at(Protectors, 2), false, "Protectors[2]");
  hide(at(NewProtectors, 2), "NewProtectors[2]");
  show(at(NewProtectors, 3), "NewProtectors[3]");
  hide(smallArrowRight, "smallArrowRight");
  // The belts' colliders come on in the next loop; from then on they can be dragged to the bin,
  // where CollisionWatch::BeltColl counts them.
  for (const ObjectRef& belt : belts) setAnimatorEnabled(belt, true, "belts");
  for (const ObjectRef& belt : belts) setColliderEnabled(belt, true, "belts");
  // Covers the whole list, including stage 3 that was just shown: the finished film stays visible
  // but no longer takes presses.
  for (const ObjectRef& stage : NewProtectors) setColliderEnabled(stage, false, "NewProtectors");
}

void WATCHManager::SwitchToDisplay() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  hide(MainBelts, "MainBelts");
  show(DisplayRemove, "DisplayRemove");
  setColliderEnabled(SwitchColl, false, "SwitchColl");
  // CollisionWatch put the ring around SwitchColl when it enabled that switch; with the switch
  // used, the ring has nothing left to mark.
  hide(indicator, "indicator");
  // The caption names both ways on. Taking the display makes CollisionWatch::DisplayColl switch
  // off the nuts and the steel cover, so that choice closes the other.
  if (TextController* caption = TextController::of(world()))
    caption->DisplayText("Undo the nuts, or lift the display");
}

void WATCHManager::NutMoved(int32_t index) {
  if (Settinghandler::isDrag) return;
  // The negative test must come before the cast, which would turn -1 into a huge size_t. With
  // eight entries, 0 to 7 pass.
  if (index < 0 || static_cast<size_t>(index) >= Nuts.size()) return;  // a miswired button
  const ObjectRef nut = Nuts[static_cast<size_t>(index)];
  // A ref that gives no object ends the press here, before the sound and before anything could be
  // counted.
  GameObject* n = need(nut, "Nuts");
  if (!n) return;
  playSound("Nails Swipe");
  // Off at once, so the same nut cannot be counted twice.
  setColliderEnabled(nut, false, "Nuts");
  // The nut drops a little (its world y less 0.5, applied to its local y), then fades.
  rotateTo(nut, n->localRotation() + kScrewTurnDegrees, kNutTurnSeconds);
  // The callback captures the ref and not the pointer n, since it runs half a second after this
  // method has returned. Only the drop's end starts the fade; the turn has no callback of its own.
  moveLocalY(nut, n->worldPosition().y - kNutDrop, kNutTurnSeconds).onComplete([this, nut] {
    fadeAlpha(nut, 0, kMoveSeconds).onComplete([this] { nutOut(); });
  });
}

// Runs once for each nut, at the end of its fade, so nuts pressed in quick succession may still be
// fading while others are counted. With seven counted, the next makes eight and frees the steel
// cover, ringed by the indicator; earlier ones return after the increment.
void WATCHManager::nutOut() {
  ++completedNut;
  if (completedNut < kNutsOnCover) return;
  taskComplete(*this);
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  showHintAround(indicator, backSteel, "indicator");
  setColliderEnabled(backSteel, true, "backSteel");
}

// Only changes the scene; the mobile level's unlock is stored by CollisionWatch::LevelDone, which
// also shows the next button.
void WATCHManager::Next() {
  if (Settinghandler::isDrag) return;
  playSound("Nails Swipe");
  changeSceneViaLoading(kSelectionScene);
}

}  // namespace fb::watch
