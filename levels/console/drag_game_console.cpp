#include "levels/console/drag_game_console.h"

#include "core/scene_ops.h"

namespace fb::console {

namespace {
constexpr Vec3 kTrayInPlace{8.43f, 0, 0};
constexpr float kArrowBeforeBox = 2.05f;
constexpr float kTraySeconds = 1;
}  // namespace

// Kind, for which items, what the press does, what the release undoes.
std::span<const Drag_GameConsole::Reaction> Drag_GameConsole::reactions() {
  using R = Reaction;
  using M = GameConsoleManager;
  static const Reaction kRows[] = {
      {ItemType::CamerBack, kNeedsPlace,
       [](Drag_GameConsole& item, M& m) {
         gameLog("indicator");
         R::swapHint<&M::indicator, &M::ArrowIndicator>(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      {ItemType::brokenParts, kNeedsPlace,
       [](Drag_GameConsole& item, M& m) {
         item.revealTarget();
         // The tray belongs to the level: its slide must outlive this item, which its pocket
         // may take before the tray is in.
         m.moveLocal(m.tray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewParts),
      R::hintRow<&M::smallArrow>(ItemType::RedWire),
      // The arrow over the plug gives way to the one at its socket while it is held.
      R::swapRow<&M::upperWireArrow, &M::smallLeftArrow>(ItemType::BlueWire),
      R::pulseRow(ItemType::SolderingGun, kAnyItem),
      R::spinningToolRow(ItemType::Buffer),
      R::placeRow(ItemType::NailTray),
      R::swapRow<&M::camIndicator, &M::camArrow>(ItemType::Lens),
      {ItemType::NewLens, kNeedsPlace,
       [](Drag_GameConsole& item, M& m) {
         R::hideHint<&M::indicator>(item, m);
         // The cover's arrow points at the cap's box now, on the right of the console.
         GameObject* arrow = m.ArrowIndicator.get();
         GameObject* box = item.myMainObj.get();
         if (arrow && box) {
           const Vec3 at = box->worldPosition();
           arrow->setWorldPosition({at.x - kArrowBeforeBox, at.y, arrow->worldPosition().z});
           arrow->setLocalRotation(0);
         }
         R::showHint<&M::ArrowIndicator>(item, m);
       },
       R::swapHint<&M::ArrowIndicator, &M::indicator>},
      R::hintRow<&M::smallArrowRight>(ItemType::NewProtector),
      {ItemType::brokenMore, kNeedsPlace,
       [](Drag_GameConsole& item, M& m) {
         item.revealTarget();
         m.moveLocal(m.brokenMoreTray, kTrayInPlace, kTraySeconds);
       },
       R::concealPlace},
      R::placeRow(ItemType::NewMore),
  };
  return kRows;
}

}  // namespace fb::console
