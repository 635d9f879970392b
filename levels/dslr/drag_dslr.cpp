#include "levels/dslr/drag_dslr.h"

#include "core/scene_ops.h"

namespace fb::dslr {

namespace {
constexpr Vec3 kTrayInPlace{6.69f, 0, 0};
constexpr float kTraySeconds = 1;
}  // namespace

// Kind, for which items, what the press does, what the release undoes.
std::span<const Drag_DSLR::Reaction> Drag_DSLR::reactions() {
  using R = Reaction;
  using M = DSLRManager;
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_DSLR& item, M& m) {
         gameLog("indicator");
         R::swapHint<&M::indicator, &M::ArrowIndicator>(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_DSLR& item, M& m) {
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
      R::swapRow<&M::camIndicator, &M::camArrow>(ItemType::Lens),
      R::hintRow<&M::camIndicator>(ItemType::NewLens),
  };
  return kRows;
}

}  // namespace fb::dslr
