// The game console level as the rest of the game sees it: its scripts, what its spots react to
// and what it writes to the log.
#include "core/level_description.h"
#include "levels/console/collision_game_console.h"
#include "levels/console/drag_game_console.h"
#include "levels/console/game_console_manager.h"

namespace fb::console {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<GameConsoleManager>("GameConsoleManager");
  registry.add<CollisionGameConsole>("CollisionGameConsole");
  registry.add<Drag_GameConsole>("Drag_GameConsole");
}

// The cover bin names the back cover as it takes it.
bool isNamedLogLine(World& world, std::string_view text) {
  bool cover = false;
  world.forEachObject([&](GameObject& o) {
    if (cover || o.name() != text) return;
    const auto* item = o.get<DraggableItem>();
    cover = item && item->itemWorking == ItemWorking::collision;
  });
  return cover;
}

}  // namespace

LevelDescription describe() {
  return {
      .folder = "console",
      .registerScripts = registerScripts,
      .handledWorkings = {ItemWorking::collision, ItemWorking::BrokenTrayParts,
                          ItemWorking::NewPartsColl, ItemWorking::RedColl, ItemWorking::BlueColl,
                          ItemWorking::NailTrayColl, ItemWorking::LensColl,
                          ItemWorking::NewLensCollider, ItemWorking::NewProColl,
                          ItemWorking::brokenMoreColl, ItemWorking::NewMOreColl},
      .logLines = {"indicator"},
      .isNamedLogLine = isNamedLogLine};
}

}  // namespace fb::console
