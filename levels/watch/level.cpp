// The smart watch level as the rest of the game sees it: its scripts, what its places react to
// and what it writes to the log.
#include "core/level_description.h"
#include "levels/watch/collision_watch.h"
#include "levels/watch/drag_watch.h"
#include "levels/watch/watch_manager.h"

namespace fb::watch {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<WATCHManager>("WATCHManager");
  registry.add<CollisionWatch>("CollisionWatch");
  registry.add<Drag_Watch>("Drag_Watch");
}

}  // namespace

LevelDescription describe() {
  return {.folder = "watch",
          .registerScripts = registerScripts,
          .handledWorkings = {ItemWorking::collision, ItemWorking::BrokenTrayParts,
                              ItemWorking::NewPartsColl, ItemWorking::NailTrayColl,
                              ItemWorking::NewLensCollider, ItemWorking::NewProColl,
                              ItemWorking::BeltColl, ItemWorking::newBeltsColl,
                              ItemWorking::DisplayColl, ItemWorking::Rust},
          // Entering colliders are named by core's "drag script <name>".
          .logLines = {"indicator", "new display", "hello"},
          .isNamedLogLine = nullptr};
}

}  // namespace fb::watch
