#include "shell/level_unlocking.h"

#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/my_button.h"

namespace fb {

void LevelUnlocking::reflect(Reflect& r) {
  r.field("Lock", Lock);
}

// A locked button is left exactly as the scene made it (not interactable, lock shown).
void LevelUnlocking::start() {
  if (world().store().get(object().name(), 0) == 0) return;
  if (auto* button = object().get<UIButton>()) button->interactable = true;
  if (auto* button = object().get<MyButton>()) button->setEnabled(true);
  hide(Lock, "Lock");
}

}  // namespace fb
