#include "shell/selection_manager.h"

#include "core/item_kinds.h"
#include "core/scene_ops.h"
#include "shell/scene_flow.h"
#include "shell/settinghandler.h"

namespace fb {

void SelectionManager::reflect(Reflect& r) {
  r.field("panelBackdrop", panelBackdrop, {.optional = true});
  r.method("DSLR", &SelectionManager::DSLR);
  r.method("SmartWatch", &SelectionManager::SmartWatch);
  r.method("Mobile", &SelectionManager::Mobile);
  r.method("Laptop", &SelectionManager::Laptop);
  r.method("GameConsole", &SelectionManager::GameConsole);
  r.method("HeadPhone", &SelectionManager::HeadPhone);
  r.method("DroneCamera", &SelectionManager::DroneCamera);
}

void SelectionManager::start() {
  world().camera().aspect = kSceneAspect;
  if (GameObject* backdrop = panelBackdrop.get())
    if (Sprite* s = backdrop->get<Sprite>()) s->blocksPointer = false;
}

// A gadget whose level is not in the build is refused (with a warning) and stays silent: the
// selection stays on screen instead of the loading scene waiting for a scene that never comes.
// The panel does not lock this scene's buttons; a gadget chosen while it is open leaves as the
// panel's home button does, with the lock cleared and time running, or the loading scene would
// stand still and the level would open locked.
void SelectionManager::openLevel(int32_t scene) {
  if (!changeSceneViaLoading(scene)) return;
  if (Settinghandler::isDrag) {
    Settinghandler::isDrag = false;
    world().setTimeScale(1);
  }
  playSound("LevelSelection");
}

void SelectionManager::DSLR() {
  openLevel(kFirstLevelScene);
}
void SelectionManager::SmartWatch() {
  openLevel(kFirstLevelScene + 1);
}
void SelectionManager::Mobile() {
  openLevel(kFirstLevelScene + 2);
}
void SelectionManager::Laptop() {
  openLevel(kFirstLevelScene + 3);
}
void SelectionManager::GameConsole() {
  openLevel(kFirstLevelScene + 4);
}
void SelectionManager::HeadPhone() {
  openLevel(kFirstLevelScene + 5);
}
void SelectionManager::DroneCamera() {
  openLevel(kFirstLevelScene + 6);
}

}  // namespace fb
