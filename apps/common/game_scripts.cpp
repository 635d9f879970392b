// Every script class of the game, registered once for all front ends and tools.
#include "apps/common/boot.h"
#include "core/register.h"
#include "levels/dslr/register.h"
#include "shell/register.h"

namespace fb {

void registerGameScripts(ScriptRegistry& registry) {
  registerCoreScripts(registry);
  registerShellScripts(registry);
  registerDslrScripts(registry);
}

}  // namespace fb
