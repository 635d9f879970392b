#pragma once
// What a repair level tells the rest of the game about itself: its script classes, the item
// workings its drop targets react to, and the log lines it may write. Each folder under levels/
// defines one (fb::<folder>::describe() in its level.cpp); the build gathers them all, so a new
// level needs no line anywhere else in the code.
#include <string_view>
#include <vector>

#include "core/item_kinds.h"
#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb {

struct LevelDescription {
  // The level's folder under levels/, which is also its scene's file stem (scenes/dslr.json)
  // and its tests' folder (tests/levels/dslr).
  std::string_view folder;
  void (*registerScripts)(ScriptRegistry&) = nullptr;
  // The items' itemWorking values the level's drop targets have a reaction for; the content
  // checker refuses an item with any other.
  std::vector<ItemWorking> handledWorkings;
  // The fixed texts the level writes to the game log.
  std::vector<std::string_view> logLines;
  // Log lines that carry a scene object's name ("drag script <name>" is core's and always
  // allowed): true when `text` is one of this level's, as far as the world can tell.
  bool (*isNamedLogLine)(World& world, std::string_view text) = nullptr;
};

// Every level found under levels/, in folder-name order.
const std::vector<LevelDescription>& allLevels();

// The level whose folder is `folder`, or nullptr.
const LevelDescription* findLevel(std::string_view folder);

}  // namespace fb
