#include "shell/register.h"

namespace fb {

void registerShellScripts(ScriptRegistry&) {}

void resetShellState() {}

}  // namespace fb
