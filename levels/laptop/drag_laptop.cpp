#include "levels/laptop/drag_laptop.h"

#include "core/scene_ops.h"

namespace fb::laptop {

namespace {
constexpr Vec3 kBrokenTrayIn{6.69f, 0, 0};
constexpr float kTraySeconds = 1;
}  // namespace

void Drag_LAPTOP::enableOwnAnimator() {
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
      {ItemType::NewParts, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::RedWire, kNeedsPlace, R::showHint<&M::smallArrow>, R::hideHint<&M::smallArrow>},
      {ItemType::BlueWire, kNeedsPlace, R::showHint<&M::smallLeftArrow>,
       R::hideHint<&M::smallLeftArrow>},
      {ItemType::SolderingGun, kAnyItem, R::startPulse, R::stopPulse},
      {ItemType::Buffer, kNeedsPlace, R::startPulse, R::stopPulse},
      {ItemType::NailTray, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::Lens, kNeedsPlace, R::swapHint<&M::LidIndicator, &M::camArrow>,
       R::swapHint<&M::camArrow, &M::LidIndicator>},
      {ItemType::NewLens, kNeedsPlace, R::showHint<&M::LidIndicator>,
       R::hideHint<&M::LidIndicator>},
      {ItemType::NewProtector, kNeedsPlace, R::showHint<&M::ArrowIndicator>,
       R::hideHint<&M::ArrowIndicator>},
      {ItemType::Belts, kNeedsPlace, R::showHint<&M::ssDArrow>, R::hideHint<&M::ssDArrow>},
      {ItemType::RemoveDisplay, kNeedsPlace, R::swapHint<&M::LidIndicator, &M::camArrow>,
       R::swapHint<&M::camArrow, &M::LidIndicator>},
      {ItemType::RustRemover, kNeedsPlace, R::startPulse, R::stopPulse},
      {ItemType::keyRemover, kAnyItem,
       [](Drag_LAPTOP& item, M&) {
         item.enableOwnAnimator();
         item.startIndicatorAnimations();
       },
       [](Drag_LAPTOP& item, M&) {
         item.enableOwnAnimator();  // the remover keeps working once started
         item.stopIndicatorAnimations();
       }},
      {ItemType::NewKeys, kNeedsPlace, R::revealPlace, R::concealPlace},
      {ItemType::plate, kNeedsPlace, R::showHint<&M::ArrowIndicator>,
       R::hideHint<&M::ArrowIndicator>},
      {ItemType::newPlate, kNeedsPlace, R::showHint<&M::plateIndic>, R::hideHint<&M::plateIndic>},
      {ItemType::greese, kNeedsPlace, R::showHint<&M::plateIndic>, R::hideHint<&M::plateIndic>},
  };
  return kRows;
}

}  // namespace fb::laptop
