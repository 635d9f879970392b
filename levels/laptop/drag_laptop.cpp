#include "levels/laptop/drag_laptop.h"

#include "core/scene_ops.h"

namespace fb::laptop {

namespace {
// A local end point, not an offset, so pressing a second broken part sends the tray to the same
// place.
constexpr Vec3 kBrokenTrayIn{6.69f, 0, 0};
constexpr float kTraySeconds = 1;
}  // namespace

void Drag_LAPTOP::enableOwnAnimator() {
  // The Animator is optional here: an item without one is passed over silently.
  if (auto* a = object().get<Animator>()) a->setEnabled(true);
}

// Kind, for which items, what the press does, what the release undoes. A cover let go leaves
// its hints as the press set them.
std::span<const Drag_LAPTOP::Reaction> Drag_LAPTOP::reactions() {
  using R = Reaction;
  using M = LAPTOPManager;
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_LAPTOP& item, M& m) {
         gameLog("indicator");
         R::swapHint<&M::indicator, &M::ArrowIndicator>(item, m);
       },
       nullptr},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_LAPTOP& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item, which its slot may
         // take before the tray is in.
         m.moveLocal(m.brokenTray, kBrokenTrayIn, kTraySeconds);
       },
       R::concealPlace},  // the tray stays where the press sent it
      R::placeRow(ItemType::NewParts),
      R::hintRow<&M::smallArrow>(ItemType::RedWire),
      R::hintRow<&M::smallLeftArrow>(ItemType::BlueWire),
      R::pulseRow(ItemType::SolderingGun, kAnyItem),
      R::pulseRow(ItemType::Buffer, kNeedsPlace),
      R::placeRow(ItemType::NailTray),
      R::swapRow<&M::LidIndicator, &M::camArrow>(ItemType::Lens),
      R::hintRow<&M::LidIndicator>(ItemType::NewLens),
      R::hintRow<&M::ArrowIndicator>(ItemType::NewProtector),
      R::hintRow<&M::ssDArrow>(ItemType::Belts),
      R::swapRow<&M::LidIndicator, &M::camArrow>(ItemType::RemoveDisplay),
      R::pulseRow(ItemType::RustRemover, kNeedsPlace),
      {ItemType::keyRemover, kAnyItem,
       [](Drag_LAPTOP& item, M&) {
         item.enableOwnAnimator();
         item.startIndicatorAnimations();
       },
       [](Drag_LAPTOP& item, M&) {
         item.enableOwnAnimator();  // the remover keeps working once started
         item.stopIndicatorAnimations();
       }},
      R::placeRow(ItemType::NewKeys),
      R::hintRow<&M::ArrowIndicator>(ItemType::plate),
      R::hintRow<&M::plateIndic>(ItemType::newPlate),
      R::hintRow<&M::plateIndic>(ItemType::greese),
  };
  return kRows;
}

}  // namespace fb::laptop
