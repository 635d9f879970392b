#include "levels/console/drag_game_console.h"

#include "core/scene_ops.h"

namespace fb::console {

namespace {
constexpr Vec3 kTrayInPlace{8.43f, 0, 0};
constexpr float kArrowBeforeBox = 2.05f;
constexpr float kTraySeconds = 1;

void enableOwnAnimator(GameObject& item) {
  if (auto* a = item.get<Animator>()) a->setEnabled(true);
}
}  // namespace

bool Drag_GameConsole::rowRuns(ItemType kind, bool always) const {
  return itemType == kind && (always || myMainObj);
}

void Drag_GameConsole::pressReactions() {
  GameConsoleManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::CamerBack)) {
    gameLog("indicator");
    hide(m->indicator, "indicator");
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::brokenParts)) {
    revealTarget();
    // The tray belongs to the level: its slide must outlive this item, which its pocket may
    // take before the tray is in.
    m->moveLocal(m->tray, kTrayInPlace, kTraySeconds);
  }
  if (rowRuns(ItemType::NewParts)) revealTarget();
  if (rowRuns(ItemType::RedWire)) show(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) {
    // The arrow over the plug gives way to the one at its socket while it is held.
    hide(m->upperWireArrow, "upperWireArrow");
    show(m->smallLeftArrow, "smallLeftArrow");
  }
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) startIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    enableOwnAnimator(object());
    startIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) revealTarget();
  if (rowRuns(ItemType::Lens)) {
    hide(m->camIndicator, "camIndicator");
    show(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::NewLens)) {
    hide(m->indicator, "indicator");
    // The cover's arrow points at the cap's box now, on the right of the console.
    GameObject* arrow = m->ArrowIndicator.get();
    GameObject* box = myMainObj.get();
    if (arrow && box) {
      const Vec3 at = box->worldPosition();
      arrow->setWorldPosition({at.x - kArrowBeforeBox, at.y, arrow->worldPosition().z});
      arrow->setLocalRotation(0);
    }
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::NewProtector)) show(m->smallArrowRight, "smallArrowRight");
  if (rowRuns(ItemType::brokenMore)) {
    revealTarget();
    m->moveLocal(m->brokenMoreTray, kTrayInPlace, kTraySeconds);
  }
  if (rowRuns(ItemType::NewMore)) revealTarget();
}

void Drag_GameConsole::releaseReactions() {
  GameConsoleManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::CamerBack)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::brokenParts)) concealTarget();
  if (rowRuns(ItemType::NewParts)) concealTarget();
  if (rowRuns(ItemType::RedWire)) hide(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) {
    hide(m->smallLeftArrow, "smallLeftArrow");
    show(m->upperWireArrow, "upperWireArrow");
  }
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) stopIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    enableOwnAnimator(object());  // the buffer keeps spinning once started
    stopIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) concealTarget();
  if (rowRuns(ItemType::Lens)) {
    show(m->camIndicator, "camIndicator");
    hide(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::NewLens)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::NewProtector)) hide(m->smallArrowRight, "smallArrowRight");
  if (rowRuns(ItemType::brokenMore)) concealTarget();
  if (rowRuns(ItemType::NewMore)) concealTarget();
}

}  // namespace fb::console
