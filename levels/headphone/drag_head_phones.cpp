#include "levels/headphone/drag_head_phones.h"

#include "core/scene_ops.h"

namespace fb::headphone {

namespace {
constexpr Vec3 kTrayInPlace{8.43f, 0, 0};
constexpr float kTraySeconds = 1;

void setOwnAnimator(GameObject& item, bool enabled) {
  if (auto* a = item.get<Animator>()) a->setEnabled(enabled);
}

// The ring serves several steps: it goes to the place this item is for.
void ringThePlace(Drag_HeadPhones& item, HeadPhoneManager& m) {
  showHintOn(m.indicator, item.myMainObj, "indicator");
}
}  // namespace

// Kind, for which items, what the press does, what the release undoes. A held cover shows
// nothing, but letting it go brings the ring back.
std::span<const Drag_HeadPhones::Reaction> Drag_HeadPhones::reactions() {
  using R = Reaction;
  using M = HeadPhoneManager;
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace, nullptr, R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_HeadPhones& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item.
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
      {ItemType::NewLens, kNeedsPlace, ringThePlace, R::hideHint<&M::indicator>},
      {ItemType::NewProtector, kNeedsPlace,
       [](Drag_HeadPhones& item, M& m) {
         setOwnAnimator(item.object(), false);  // the pad stops wobbling while it is held
         R::showHint<&M::ArrowIndicator>(item, m);
       },
       [](Drag_HeadPhones& item, M& m) {
         setOwnAnimator(item.object(), true);
         R::hideHint<&M::ArrowIndicator>(item, m);
       }},
      {ItemType::keyRemover, kNeedsPlace, ringThePlace, R::hideHint<&M::indicator>},
      {ItemType::greese, kNeedsPlace,
       [](Drag_HeadPhones&, M& m) { setAnimatorEnabled(m.speakerUnit, true, "speakerUnit"); },
       [](Drag_HeadPhones&, M& m) { setAnimatorEnabled(m.speakerUnit, false, "speakerUnit"); }},
      {ItemType::brokenMore, kNeedsPlace,
       [](Drag_HeadPhones& item, M& m) {
         item.revealTarget();
         m.moveLocal(m.brokenMoreTray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewMore),
  };
  return kRows;
}

}  // namespace fb::headphone
