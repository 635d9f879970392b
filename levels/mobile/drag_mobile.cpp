#include "levels/mobile/drag_mobile.h"

#include "core/scene_ops.h"

namespace fb::mobile {

namespace {
constexpr Vec3 kTrayInPlace{7.33f, -0.45f, 0};
constexpr float kTraySeconds = 1;
}  // namespace

bool Drag_Mobile::rowRuns(ItemType kind, bool always) const {
  return itemType == kind && (always || myMainObj);
}

void Drag_Mobile::setOwnAnimator(bool enabled) {
  if (auto* a = object().get<Animator>()) a->setEnabled(enabled);
}

void Drag_Mobile::showSpotPicture(bool shown) {
  setSpriteVisible(myMainObj, shown, "myMainObj");
  setAnimatorEnabled(myMainObj, shown, "myMainObj");
}

void Drag_Mobile::pressReactions() {
  MOBILEManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::NewProtector)) show(m->smallArrowRight, "smallArrowRight");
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
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) startIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    setOwnAnimator(true);
    startIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) revealTarget();
  if (rowRuns(ItemType::NewBattery)) show(m->indicator, "indicator");
  // One arrow serves the display's bin and the battery's: it points at this item's.
  if (rowRuns(ItemType::NewLens)) pointArrowAt(m->ArrowIndicator, myMainObj, "ArrowIndicator");
  if (rowRuns(ItemType::Belts)) {
    stopIndicatorAnimations();
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::newBelts, /*always=*/true)) showSpotPicture(true);
  if (rowRuns(ItemType::RemoveDisplay)) {
    hide(m->indicator, "indicator");
    pointArrowAt(m->ArrowIndicator, myMainObj, "ArrowIndicator");
  }
  if (rowRuns(ItemType::RustRemover)) show(m->indicator, "indicator");
}

// The release rows run in an order of their own, the protector and belt kinds first.
void Drag_Mobile::releaseReactions() {
  MOBILEManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::NewProtector)) hide(m->smallArrowRight, "smallArrowRight");
  if (rowRuns(ItemType::Belts)) {
    startIndicatorAnimations();
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::newBelts, /*always=*/true)) showSpotPicture(false);
  if (rowRuns(ItemType::RemoveDisplay)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::CamerBack)) {
    show(m->indicator, "indicator");
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::brokenParts)) concealTarget();
  if (rowRuns(ItemType::NewParts)) concealTarget();
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) stopIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    setOwnAnimator(true);  // the buffer keeps spinning once started
    stopIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) concealTarget();
  if (rowRuns(ItemType::RustRemover)) hide(m->indicator, "indicator");
  if (rowRuns(ItemType::NewBattery)) hide(m->indicator, "indicator");
  if (rowRuns(ItemType::NewLens)) hide(m->ArrowIndicator, "ArrowIndicator");
}

}  // namespace fb::mobile
