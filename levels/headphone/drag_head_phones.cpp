#include "levels/headphone/drag_head_phones.h"

#include "core/scene_ops.h"

namespace fb::headphone {

namespace {
constexpr Vec3 kTrayInPlace{8.43f, 0, 0};
constexpr float kTraySeconds = 1;

void setOwnAnimator(GameObject& item, bool enabled) {
  if (auto* a = item.get<Animator>()) a->setEnabled(enabled);
}
}  // namespace

bool Drag_HeadPhones::rowRuns(ItemType kind, bool always) const {
  return itemType == kind && (always || myMainObj);
}

void Drag_HeadPhones::pressReactions() {
  HeadPhoneManager* m = controller();
  if (!m) return;
  if (rowRuns(ItemType::brokenParts)) {
    revealTarget();
    // The tray belongs to the level: its slide must outlive this item.
    m->moveLocal(m->tray, kTrayInPlace, kTraySeconds);
  }
  if (rowRuns(ItemType::NewParts)) revealTarget();
  if (rowRuns(ItemType::RedWire)) show(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) show(m->smallLeftArrow, "smallLeftArrow");
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) startIndicatorAnimations();
  if (rowRuns(ItemType::Buffer, /*always=*/true)) {
    setOwnAnimator(object(), true);
    startIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) revealTarget();
  if (rowRuns(ItemType::Lens)) {
    hide(m->camIndicator, "camIndicator");
    show(m->camArrow, "camArrow");
  }
  // The ring serves several steps: it goes to the place this item is for.
  if (rowRuns(ItemType::NewLens)) showHintOn(m->indicator, myMainObj, "indicator");
  if (rowRuns(ItemType::NewProtector)) {
    setOwnAnimator(object(), false);  // the pad stops wobbling while it is held
    show(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::keyRemover)) showHintOn(m->indicator, myMainObj, "indicator");
  if (rowRuns(ItemType::greese)) setAnimatorEnabled(m->speakerUnit, true, "speakerUnit");
  if (rowRuns(ItemType::brokenMore)) {
    revealTarget();
    m->moveLocal(m->brokenMoreTray, kTrayInPlace, kTraySeconds);
  }
  if (rowRuns(ItemType::NewMore)) revealTarget();
}

void Drag_HeadPhones::releaseReactions() {
  HeadPhoneManager* m = controller();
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
    setOwnAnimator(object(), true);  // the buffer keeps spinning once started
    stopIndicatorAnimations();
  }
  if (rowRuns(ItemType::NailTray)) concealTarget();
  if (rowRuns(ItemType::Lens)) {
    show(m->camIndicator, "camIndicator");
    hide(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::NewLens)) hide(m->indicator, "indicator");
  if (rowRuns(ItemType::NewProtector)) {
    setOwnAnimator(object(), true);
    hide(m->ArrowIndicator, "ArrowIndicator");
  }
  if (rowRuns(ItemType::keyRemover)) hide(m->indicator, "indicator");
  if (rowRuns(ItemType::greese)) setAnimatorEnabled(m->speakerUnit, false, "speakerUnit");
  if (rowRuns(ItemType::brokenMore)) concealTarget();
  if (rowRuns(ItemType::NewMore)) concealTarget();
}

}  // namespace fb::headphone
