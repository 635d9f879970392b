#pragma once
#include "platform/scene/script_registry.h"

namespace fb {
// The DSLR level's script classes.
void registerDslrScripts(ScriptRegistry& registry);
}  // namespace fb
