#pragma once
#include "platform/scene/script_registry.h"

namespace fb {
// The repair core's script classes that scenes attach by name.
void registerCoreScripts(ScriptRegistry& registry);
// Forgets process-wide state (the sound service, the drag lock); tests start each case clean.
void resetCoreState();
}  // namespace fb
