// The laptop level as the rest of the game sees it: its scripts, what its spots react to and
// what it writes to the log.
#include "core/level_description.h"
#include "levels/laptop/collision_laptop.h"
#include "levels/laptop/drag_laptop.h"
#include "levels/laptop/laptop_manager.h"

namespace fb::laptop {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<LAPTOPManager>("LAPTOPManager");
  registry.add<CollisionLaptop>("CollisionLaptop");
  registry.add<Drag_LAPTOP>("Drag_LAPTOP");
}

// The front switch names each wire holder as its wires go; a broken key names the key remover
// that touches it.
bool isNamedLogLine(World& world, std::string_view text) {
  for (LAPTOPManager* m : world.findObjectsOfType<LAPTOPManager>())
    for (const ObjectRef& holder : m->Arrayofthreads)
      if (const GameObject* h = holder.get(); h && h->name() == text) return true;
  bool remover = false;
  world.forEachObject([&](GameObject& o) {
    if (remover || o.name() != text) return;
    const auto* item = o.get<DraggableItem>();
    remover = item && item->itemWorking == ItemWorking::brokeKeys;
  });
  return remover;
}

}  // namespace

LevelDescription describe() {
  return {
      .folder = "laptop",
      .registerScripts = registerScripts,
      .handledWorkings = {ItemWorking::BrokenTrayParts, ItemWorking::NewPartsColl,
                          ItemWorking::RedColl, ItemWorking::BlueColl, ItemWorking::NailTrayColl,
                          ItemWorking::LensColl, ItemWorking::NewLensCollider,
                          ItemWorking::NewProColl, ItemWorking::BeltColl, ItemWorking::DisplayColl,
                          ItemWorking::NewKeysColl, ItemWorking::plateColl,
                          ItemWorking::newPlateColl, ItemWorking::greeseColl,
                          ItemWorking::brokeKeys, ItemWorking::BufferGrunch, ItemWorking::Rust},
      .logLines = {"indicator", "rust"},
      .isNamedLogLine = isNamedLogLine};
}

}  // namespace fb::laptop
