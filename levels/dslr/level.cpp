// The DSLR level as the rest of the game sees it: its scripts, what its spots react to and what
// it writes to the log.
#include "core/level_description.h"
#include "levels/dslr/collision_handler.h"
#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"

namespace fb::dslr {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<DSLRManager>("DSLRManager");
  registry.add<CollisionHandler>("CollisionHandler");
  registry.add<Drag_DSLR>("Drag_DSLR");
}

// The front switch names each wire holder as its wires go; the cover bin names the back cover
// as it takes it.
bool isNamedLogLine(World& world, std::string_view text) {
  for (DSLRManager* m : world.findObjectsOfType<DSLRManager>())
    for (const ObjectRef& holder : m->Arrayofthreads)
      if (const GameObject* h = holder.get(); h && h->name() == text) return true;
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
  return {.folder = "dslr",
          .registerScripts = registerScripts,
          .handledWorkings = {ItemWorking::collision, ItemWorking::BrokenTrayParts,
                              ItemWorking::NewPartsColl, ItemWorking::RedColl,
                              ItemWorking::BlueColl, ItemWorking::NailTrayColl,
                              ItemWorking::LensColl, ItemWorking::NewLensCollider,
                              ItemWorking::SolderingParts, ItemWorking::BufferGrunch},
          .logLines = {"indicator", "Soldering Parts"},
          .isNamedLogLine = isNamedLogLine};
}

}  // namespace fb::dslr
