/*
 * Adds four core behaviours to a script registry and clears the core's static state.
 */
#include "core/register.h"

#include "core/audio_manager.h"
#include "core/drag_lock.h"
#include "core/wires.h"

namespace fb {

void registerCoreScripts(ScriptRegistry& registry) {
  registry.add<AudioManager>("AudioManager");
  registry.add<AttacherObjects>("AttacherObjects");
  registry.add<ThreadRenderer>("ThreadRenderer");
  registry.add<ThreadHandler>("ThreadHandler");
}

void resetCoreState() {
  // From here on playSound only warns, until an instance is set again.
  AudioManager::instance = {};
  DragLock::isDrag = false;
}

}  // namespace fb
