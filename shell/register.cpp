/*
 * Adds the shell's behaviours to the script registry under their class names, and puts the shell's
 * static state back to its initial values.
 */
#include "shell/register.h"

#include "core/drag_lock.h"
#include "shell/exit_pop_up.h"
#include "shell/level_unlocking.h"
#include "shell/loading_scene.h"
#include "shell/main_menu_manager.h"
#include "shell/my_button.h"
#include "shell/selection_manager.h"
#include "shell/settinghandler.h"
#include "shell/text_controller.h"

namespace fb {

void registerShellScripts(ScriptRegistry& registry) {
  registry.add<MainMenuManager>("MainMenuManager");
  registry.add<LoadingScene>("LoadingScene");
  registry.add<SelectionManager>("SelectionManager");
  registry.add<LevelUnlocking>("LevelUnlocking");
  registry.add<Settinghandler>("Settinghandler");
  registry.add<ExitPopUp>("ExitPopUp");
  registry.add<MyButton>("MyButton");
  registry.add<TextController>("TextController");
}

void resetShellState() {
  LoadingScene::sceneInd = 0;
  // isDrag is a reference to DragLock::isDrag, so this clears the flag that the core scripts read
  // as well.
  Settinghandler::isDrag = false;
}

}  // namespace fb
