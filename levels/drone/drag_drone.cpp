/*
 * Pairs what a press on an item does with what its release undoes, one table row for each item
 * type. The header's press and release handlers run over this same table, so a new item type needs
 * a row here and no new handler. The rows reach the level's objects through the DroneManager
 * passed to them.
 */
#include "levels/drone/drag_drone.h"

#include "core/scene_ops.h"

namespace fb::drone {

namespace {
constexpr Vec3 kTrayInPlace{8.43f, 0, 0};
constexpr float kTraySeconds = 1;

void setOwnAnimator(GameObject& item, bool enabled) {
  if (auto* a = item.get<Animator>()) a->setEnabled(enabled);
}
}  // namespace

// Kind, for which items, what the press does, what the release undoes.
std::span<const Drag_Drone::Reaction> Drag_Drone::reactions() {
  using R = Reaction;
  using M = DroneManager;
  // Static because the returned span only points at the rows: they are built on the first call and
  // shared by every Drag_Drone.
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_Drone& item, M& m) {
         setOwnAnimator(item.object(), false);
         R::showHint<&M::ArrowIndicator>(item, m);
       },
       [](Drag_Drone& item, M& m) {
         setOwnAnimator(item.object(), true);
         R::hideHint<&M::ArrowIndicator>(item, m);
       }},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_Drone& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item, which the tray may
         // take before it is in.
         m.moveLocal(m.tray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewParts),
      R::hintRow<&M::smallArrow>(ItemType::RedWire),
      R::hintRow<&M::smallLeftArrow>(ItemType::BlueWire),
      R::pulseRow(ItemType::SolderingGun, kAnyItem),
      R::spinningToolRow(ItemType::Buffer),
      R::placeRow(ItemType::NailTray),
      R::swapRow<&M::camIndicator, &M::camArrow>(ItemType::Lens),
      R::hintRow<&M::indicator>(ItemType::NewLens),
      R::swapRow<&M::indicator, &M::ArrowIndicator>(ItemType::NewProtector),
      R::pulseRow(ItemType::RustRemover, kNeedsPlace),
      R::hintRow<&M::indicator>(ItemType::keyRemover),
      {ItemType::greese, kNeedsPlace,
       [](Drag_Drone&, M& m) { setAnimatorEnabled(m.speakerUnit, true, "speakerUnit"); },
       [](Drag_Drone&, M& m) { setAnimatorEnabled(m.speakerUnit, false, "speakerUnit"); }},
      {ItemType::brokenMore, kNeedsPlace,
       [](Drag_Drone& item, M& m) {
         item.revealTarget();
         // Started through the controller for the same reason as the first tray. Letting go only
         // conceals the place, so the tray stays in and another press sends it to the same spot.
         m.moveLocal(m.brokenMoreTray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewMore),
  };
  return kRows;
}

}  // namespace fb::drone
