/*
 * Turns the press and release of a held item into hint changes on the level's controller. Both
 * handlers walk a flat list of checks, and the rows whose kind equals the item's itemType act, so
 * a held item touches only its own hints. The release list follows the press list and reverses it,
 * except that the CamerBack hints, the broken tray's slide and the key remover's animator stay as
 * the press left them. A new kind therefore usually needs a row in both lists.
 */
#include "levels/laptop/drag_laptop.h"

#include "core/scene_ops.h"

namespace fb::laptop {

namespace {
// A local end point, not an offset, so pressing a second broken part sends the tray to the same
// place.
constexpr Vec3 kBrokenTrayIn{6.69f, 0, 0};
constexpr float kTraySeconds = 1;
}  // namespace

// A Buffer with no myMainObj gives false and its hints stay still, while a SolderingGun without
// one passes because its rows set always.
bool Drag_LAPTOP::rowRuns(ItemType kind, bool always) const {
  return itemType == kind && (always || myMainObj);
}

void Drag_LAPTOP::enableOwnAnimator() {
  // The Animator is optional here: an item without one is passed over silently.
  if (auto* a = object().get<Animator>()) a->setEnabled(true);
}

void Drag_LAPTOP::pressReactions() {
  LAPTOPManager* m = controller();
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
    m->moveLocal(m->brokenTray, kBrokenTrayIn, kTraySeconds);
  }
  if (rowRuns(ItemType::NewParts)) revealTarget();
  if (rowRuns(ItemType::RedWire)) show(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) show(m->smallLeftArrow, "smallLeftArrow");
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) startIndicatorAnimations();
  if (rowRuns(ItemType::Buffer)) startIndicatorAnimations();
  if (rowRuns(ItemType::NailTray)) revealTarget();
  if (rowRuns(ItemType::Lens)) {
    hide(m->LidIndicator, "LidIndicator");
    show(m->camArrow, "camArrow");
  }
  // NewLens uses LidIndicator the opposite way to Lens and RemoveDisplay: it is shown on press and
  // hidden on release.
  if (rowRuns(ItemType::NewLens)) show(m->LidIndicator, "LidIndicator");
  if (rowRuns(ItemType::NewProtector)) show(m->ArrowIndicator, "ArrowIndicator");
  if (rowRuns(ItemType::Belts)) show(m->ssDArrow, "ssDArrow");
  if (rowRuns(ItemType::RemoveDisplay)) {
    hide(m->LidIndicator, "LidIndicator");
    show(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::RustRemover)) startIndicatorAnimations();
  if (rowRuns(ItemType::keyRemover, /*always=*/true)) {
    enableOwnAnimator();
    startIndicatorAnimations();
  }
  if (rowRuns(ItemType::NewKeys)) revealTarget();
  if (rowRuns(ItemType::plate)) show(m->ArrowIndicator, "ArrowIndicator");
  if (rowRuns(ItemType::newPlate)) show(m->plateIndic, "plateIndic");
  if (rowRuns(ItemType::greese)) show(m->plateIndic, "plateIndic");
}

void Drag_LAPTOP::releaseReactions() {
  LAPTOPManager* m = controller();
  if (!m) return;
  // CamerBack leaves its hints as the press set them.
  if (rowRuns(ItemType::brokenParts)) concealTarget();  // the tray stays where the press sent it
  if (rowRuns(ItemType::NewParts)) concealTarget();
  if (rowRuns(ItemType::RedWire)) hide(m->smallArrow, "smallArrow");
  if (rowRuns(ItemType::BlueWire)) hide(m->smallLeftArrow, "smallLeftArrow");
  if (rowRuns(ItemType::SolderingGun, /*always=*/true)) stopIndicatorAnimations();
  if (rowRuns(ItemType::Buffer)) stopIndicatorAnimations();
  if (rowRuns(ItemType::NailTray)) concealTarget();
  if (rowRuns(ItemType::Lens)) {
    show(m->LidIndicator, "LidIndicator");
    hide(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::NewLens)) hide(m->LidIndicator, "LidIndicator");
  if (rowRuns(ItemType::NewProtector)) hide(m->ArrowIndicator, "ArrowIndicator");
  if (rowRuns(ItemType::Belts)) hide(m->ssDArrow, "ssDArrow");
  if (rowRuns(ItemType::RemoveDisplay)) {
    show(m->LidIndicator, "LidIndicator");
    hide(m->camArrow, "camArrow");
  }
  if (rowRuns(ItemType::RustRemover)) stopIndicatorAnimations();
  if (rowRuns(ItemType::keyRemover, /*always=*/true)) {
    enableOwnAnimator();  // the remover keeps working once started
    stopIndicatorAnimations();
  }
  if (rowRuns(ItemType::NewKeys)) concealTarget();
  if (rowRuns(ItemType::plate)) hide(m->ArrowIndicator, "ArrowIndicator");
  // newPlate and greese share plateIndic, so letting go of either one hides it.
  if (rowRuns(ItemType::newPlate)) hide(m->plateIndic, "plateIndic");
  if (rowRuns(ItemType::greese)) hide(m->plateIndic, "plateIndic");
}

}  // namespace fb::laptop
