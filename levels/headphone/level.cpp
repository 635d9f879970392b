// The headphone level as the rest of the game sees it: its scripts and what its places react
// to. It writes no log lines of its own.
#include "core/level_description.h"
#include "levels/headphone/collision_head_phone.h"
#include "levels/headphone/drag_head_phones.h"
#include "levels/headphone/head_phone_manager.h"

namespace fb::headphone {
namespace {

void registerScripts(ScriptRegistry& registry) {
  registry.add<HeadPhoneManager>("HeadPhoneManager");
  registry.add<CollisionHeadPhone>("CollisionHeadPhone");
  registry.add<Drag_HeadPhones>("Drag_HeadPhones");
}

}  // namespace

LevelDescription describe() {
  return {
      .folder = "headphone",
      .registerScripts = registerScripts,
      .handledWorkings = {ItemWorking::NewPartsColl, ItemWorking::NewLensCollider,
                          ItemWorking::NewProColl, ItemWorking::brokeKeys, ItemWorking::greeseColl},
      .logLines = {},
      .isNamedLogLine = nullptr};
}

}  // namespace fb::headphone
