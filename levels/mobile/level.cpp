// The mobile level as the rest of the game sees it: its scripts, what its spots react to and
// what it writes to the log.
#include "core/level_description.h"
#include "levels/mobile/collision_mobile.h"
#include "levels/mobile/drag_mobile.h"
#include "levels/mobile/mobile_manager.h"

namespace fb::mobile {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<MOBILEManager>("MOBILEManager");
  registry.add<CollisionMobile>("CollisionMobile");
  registry.add<Drag_Mobile>("Drag_Mobile");
}

// The only named lines are the spots' "drag script <name>", which the core allows.
bool isNamedLogLine(World& /*world*/, std::string_view /*text*/) {
  return false;
}

}  // namespace

LevelDescription describe() {
  return {
      .folder = "mobile",
      .registerScripts = registerScripts,
      .handledWorkings = {ItemWorking::NewProColl, ItemWorking::DisplayColl, ItemWorking::collision,
                          ItemWorking::BrokenTrayParts, ItemWorking::NewPartsColl,
                          ItemWorking::NewLensCollider, ItemWorking::NewBatteryColl},
      .logLines = {"indicator", "new display"},
      .isNamedLogLine = isNamedLogLine};
}

}  // namespace fb::mobile
