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

bool Drag_Watch::rowRuns(ItemType kind, bool always) const {
  return itemType == kind && (always || myMainObj);
}

void Drag_Watch::showPlace(bool shown) {
  setSpriteVisible(myMainObj, shown, "myMainObj");
  setAnimatorEnabled(myMainObj, shown, "myMainObj");
}

void Drag_Watch::pressReactions() {
  WATCHManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::CamerBack)) {
    gameLog("indicator");
    hide(m->indicator, "indicator");
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::brokenParts)) {
    revealTarget();
    // The tray belongs to the level: its slide must outlive this item, which its slot may take
    // before the tray is in.
    m->moveLocal(m->tray, kTrayInPlace, kTraySeconds);
  }
  if (rowRuns(ItemType::NewParts)) revealTarget();
  if (rowRuns(ItemType::RedWire)) show(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) show(m->smallLeftArrow, "smallLeftArrow");
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) startIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    enableOwnAnimator(object());
    startIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) revealTarget();
  // One ring serves the face, the crown and the rust: it goes round the place this item is for.
  if (rowRuns(ItemType::NewLens)) showHintAround(m->indicator, myMainObj, "indicator");
  if (rowRuns(ItemType::NewProtector)) show(m->smallArrowRight, "smallArrowRight");
  if (rowRuns(ItemType::Belts)) {
    stopIndicatorAnimations();
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::newBelts, /*always=*/true)) showPlace(true);
  if (rowRuns(ItemType::RemoveDisplay)) {
    hide(m->indicator, "indicator");
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::RustRemover)) showHintAround(m->indicator, myMainObj, "indicator");
}

void Drag_Watch::releaseReactions() {
  WATCHManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::CamerBack)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::brokenParts)) concealTarget();
  if (rowRuns(ItemType::NewParts)) concealTarget();
  if (rowRuns(ItemType::RedWire)) hide(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) hide(m->smallLeftArrow, "smallLeftArrow");
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) stopIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    enableOwnAnimator(object());  // the buffer keeps spinning once started
    stopIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) concealTarget();
  if (rowRuns(ItemType::NewLens)) hide(m->indicator, "indicator");
  if (rowRuns(ItemType::NewProtector)) hide(m->smallArrowRight, "smallArrowRight");
  if (rowRuns(ItemType::Belts)) {
    startIndicatorAnimations();
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::newBelts, /*always=*/true)) showPlace(false);
  if (rowRuns(ItemType::RemoveDisplay)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::RustRemover)) hide(m->indicator, "indicator");
}

}  // namespace fb::watch
