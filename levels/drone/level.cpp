// The drone camera level as the rest of the game sees it: its scripts, what its spots react to
// and what it writes to the log.
#include "core/level_description.h"
#include "levels/drone/collision_drone.h"
#include "levels/drone/drag_drone.h"
#include "levels/drone/drone_manager.h"

namespace fb::drone {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<DroneManager>("DroneManager");
  registry.add<CollisionDrone>("CollisionDrone");
  registry.add<Drag_Drone>("Drag_Drone");
}

// The spot that takes the cover and the old parts away names each one as it takes it.
bool isNamedLogLine(World& world, std::string_view text) {
  bool taken = false;
  world.forEachObject([&](GameObject& o) {
    if (taken || o.name() != text) return;
    const auto* item = o.get<Drag_Drone>();
    taken = item && item->itemWorking == ItemWorking::collision;
  });
  return taken;
}

}  // namespace

LevelDescription describe() {
  return {.folder = "drone",
          .registerScripts = registerScripts,
          .handledWorkings = {ItemWorking::collision, ItemWorking::NewPartsColl,
                              ItemWorking::NewLensCollider, ItemWorking::NewProColl,
                              ItemWorking::Rust, ItemWorking::BufferGrunch},
          .logLines = {},
          .isNamedLogLine = isNamedLogLine};
}

}  // namespace fb::drone
