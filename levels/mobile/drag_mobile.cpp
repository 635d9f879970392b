#include "levels/mobile/drag_mobile.h"

#include "core/scene_ops.h"

namespace fb::mobile {

namespace {
constexpr Vec3 kTrayInPlace{7.33f, -0.45f, 0};
constexpr float kTraySeconds = 1;

void pointTheArrowAtThePlace(Drag_Mobile& item, MOBILEManager& m) {
  pointArrowAt(m.ArrowIndicator, item.myMainObj, "ArrowIndicator");
}
}  // namespace

void Drag_Mobile::showSpotPicture(bool shown) {
  setSpriteVisible(myMainObj, shown, "myMainObj");
  setAnimatorEnabled(myMainObj, shown, "myMainObj");
}

// Kind, for which items, what the press does, what the release undoes.
std::span<const Drag_Mobile::Reaction> Drag_Mobile::reactions() {
  using R = Reaction;
  using M = MOBILEManager;
  static const Reaction kRows[] = {
      R::hintRow<&M::smallArrowRight>(ItemType::NewProtector),
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_Mobile& item, M& m) {
         gameLog("indicator");
         R::swapHint<&M::indicator, &M::ArrowIndicator>(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_Mobile& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item, which its slot may
         // take before the tray is in.
         m.moveLocal(m.tray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewParts),
      R::pulseRow(ItemType::SolderingGun, kAnyItem),
      R::spinningToolRow(ItemType::Buffer),
      R::placeRow(ItemType::NailTray),
      R::hintRow<&M::indicator>(ItemType::NewBattery),
      // One arrow serves the display's bin and the battery's: it points at this item's.
      {ItemType::NewLens, kNeedsPlace, pointTheArrowAtThePlace, R::hideHint<&M::ArrowIndicator>},
      {ItemType::Belts, kNeedsPlace,
       [](Drag_Mobile& item, M& m) {
         item.stopIndicatorAnimations();
         R::showHint<&M::ArrowIndicator>(item, m);
       },
       [](Drag_Mobile& item, M& m) {
         item.startIndicatorAnimations();
         R::hideHint<&M::ArrowIndicator>(item, m);
       }},
      {ItemType::newBelts, kAnyItem, [](Drag_Mobile& item, M&) { item.showSpotPicture(true); },
       [](Drag_Mobile& item, M&) { item.showSpotPicture(false); }},
      {ItemType::RemoveDisplay, kNeedsPlace,
       [](Drag_Mobile& item, M& m) {
         R::hideHint<&M::indicator>(item, m);
         pointTheArrowAtThePlace(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      R::hintRow<&M::indicator>(ItemType::RustRemover),
  };
  return kRows;
}

}  // namespace fb::mobile
