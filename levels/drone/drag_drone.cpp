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
      {ItemType::NewParts, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::RedWire, kNeedsPlace, R::showHint<&M::smallArrow>, R::hideHint<&M::smallArrow>},
      {ItemType::BlueWire, kNeedsPlace, R::showHint<&M::smallLeftArrow>,
       R::hideHint<&M::smallLeftArrow>},
      {ItemType::SolderingGun, kAnyItem, R::startPulse, R::stopPulse},
      {ItemType::Buffer, kAnyItem,
       [](Drag_Drone& item, M&) {
         setOwnAnimator(item.object(), true);
         item.startIndicatorAnimations();
       },
       [](Drag_Drone& item, M&) {
         setOwnAnimator(item.object(), true);  // the buffer keeps spinning once started
         item.stopIndicatorAnimations();
       }},
      {ItemType::NailTray, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::Lens, kNeedsPlace, R::swapHint<&M::camIndicator, &M::camArrow>,
       R::swapHint<&M::camArrow, &M::camIndicator>},
      {ItemType::NewLens, kNeedsPlace, R::showHint<&M::indicator>, R::hideHint<&M::indicator>},
      {ItemType::NewProtector, kNeedsPlace, R::swapHint<&M::indicator, &M::ArrowIndicator>,
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::RustRemover, kNeedsPlace, R::startPulse, R::stopPulse},
      {ItemType::keyRemover, kNeedsPlace, R::showHint<&M::indicator>, R::hideHint<&M::indicator>},
      {ItemType::greese, kNeedsPlace,
       [](Drag_Drone&, M& m) { setAnimatorEnabled(m.speakerUnit, true, "speakerUnit"); },
       [](Drag_Drone&, M& m) { setAnimatorEnabled(m.speakerUnit, false, "speakerUnit"); }},
      {ItemType::brokenMore, kNeedsPlace,
       [](Drag_Drone& item, M& m) {
         item.revealTarget();
         m.moveLocal(m.brokenMoreTray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      {ItemType::NewMore, kNeedsPlace, R::revealPlace, R::concealPlace},
  };
  return kRows;
}

}  // namespace fb::drone
