// Every script class of the game, registered once for all front ends and tools: the repair
// core's, the shell's and each level's (every folder under levels/, found by the build).
#include "apps/common/boot.h"
#include "core/level_description.h"
#include "core/register.h"
#include "shell/register.h"

namespace fb {

void registerGameScripts(ScriptRegistry& registry) {
  registerCoreScripts(registry);
  registerShellScripts(registry);
  for (const LevelDescription& level : allLevels()) level.registerScripts(registry);
}

}  // namespace fb
