/*
 * Adds the level's controller, drop target and draggable item to the script registry, each under
 * its own class name.
 */
#include "levels/dslr/register.h"

#include "levels/dslr/collision_handler.h"
#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"

namespace fb {

void registerDslrScripts(ScriptRegistry& registry) {
  registry.add<DSLRManager>("DSLRManager");
  registry.add<CollisionHandler>("CollisionHandler");
  registry.add<Drag_DSLR>("Drag_DSLR");
}

}  // namespace fb
