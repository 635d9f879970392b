#pragma once
#include "platform/scene/script_registry.h"

namespace fb {
// The game shell's script classes that scenes attach by name.
void registerShellScripts(ScriptRegistry& registry);
// Forgets the shell's process-wide state (scene index, drag lock); for tests.
void resetShellState();
}  // namespace fb
