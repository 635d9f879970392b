#include "levels/watch/drag_watch.h"

#include "core/scene_ops.h"

namespace fb::watch {

namespace {
constexpr Vec3 kTrayInPlace{7.33f, -0.45f, 0};
constexpr float kTraySeconds = 1;

void enableOwnAnimator(GameObject& item) {
  if (auto* a = item.get<Animator>()) a->setEnabled(true);
}
}  // namespace

void Drag_Watch::showPlace(bool shown) {
  setSpriteVisible(myMainObj, shown, "myMainObj");
  setAnimatorEnabled(myMainObj, shown, "myMainObj");
}

// Kind, for which items, what the press does, what the release undoes.
std::span<const Drag_Watch::Reaction> Drag_Watch::reactions() {
  using R = Reaction;
  using M = WATCHManager;
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_Watch& item, M& m) {
         gameLog("indicator");
         R::swapHint<&M::indicator, &M::ArrowIndicator>(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_Watch& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item, which its slot may
         // take before the tray is in.
         m.moveLocal(m.tray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      {ItemType::NewParts, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::RedWire, kNeedsPlace, R::showHint<&M::smallArrow>, R::hideHint<&M::smallArrow>},
      {ItemType::BlueWire, kNeedsPlace, R::showHint<&M::smallLeftArrow>,
       R::hideHint<&M::smallLeftArrow>},
      {ItemType::SolderingGun, kAnyItem, R::startPulse, R::stopPulse},
      {ItemType::Buffer, kAnyItem,
       [](Drag_Watch& item, M&) {
         enableOwnAnimator(item.object());
         item.startIndicatorAnimations();
       },
       [](Drag_Watch& item, M&) {
         enableOwnAnimator(item.object());  // the buffer keeps spinning once started
         item.stopIndicatorAnimations();
       }},
      {ItemType::NailTray, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::NewLens, kNeedsPlace, R::showHint<&M::indicator>, R::hideHint<&M::indicator>},
      {ItemType::NewProtector, kNeedsPlace, R::showHint<&M::smallArrowRight>,
       R::hideHint<&M::smallArrowRight>},
      {ItemType::Belts, kNeedsPlace,
       [](Drag_Watch& item, M& m) {
         item.stopIndicatorAnimations();
         R::showHint<&M::ArrowIndicator>(item, m);
       },
       [](Drag_Watch& item, M& m) {
         item.startIndicatorAnimations();
         R::hideHint<&M::ArrowIndicator>(item, m);
       }},
      {ItemType::newBelts, kAnyItem, [](Drag_Watch& item, M&) { item.showPlace(true); },
       [](Drag_Watch& item, M&) { item.showPlace(false); }},
      {ItemType::RemoveDisplay, kNeedsPlace, R::swapHint<&M::indicator, &M::ArrowIndicator>,
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::RustRemover, kNeedsPlace, R::showHint<&M::indicator>, R::hideHint<&M::indicator>},
  };
  return kRows;
}

}  // namespace fb::watch
