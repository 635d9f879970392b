#include "levels/watch/drag_watch.h"

#include "core/scene_ops.h"

namespace fb::watch {

namespace {
constexpr Vec3 kTrayInPlace{7.33f, -0.45f, 0};
constexpr float kTraySeconds = 1;

// One ring serves the face, the crown and the rust: it goes round the place this item is for.
void ringThePlace(Drag_Watch& item, WATCHManager& m) {
  showHintAround(m.indicator, item.myMainObj, "indicator");
}
}  // namespace

// The newBelts rows run with always, so myMainObj may be unset here.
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
      R::placeRow(ItemType::NewParts),
      R::hintRow<&M::smallArrow>(ItemType::RedWire),
      R::hintRow<&M::smallLeftArrow>(ItemType::BlueWire),
      R::pulseRow(ItemType::SolderingGun, kAnyItem),
      R::spinningToolRow(ItemType::Buffer),
      R::placeRow(ItemType::NailTray),
      {ItemType::NewLens, kNeedsPlace, ringThePlace, R::hideHint<&M::indicator>},
      R::hintRow<&M::smallArrowRight>(ItemType::NewProtector),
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
      R::swapRow<&M::indicator, &M::ArrowIndicator>(ItemType::RemoveDisplay),
      {ItemType::RustRemover, kNeedsPlace, ringThePlace, R::hideHint<&M::indicator>},
  };
  return kRows;
}

}  // namespace fb::watch
