#pragma once
// The rules a repair level's scene must keep so that every step can be finished, checked on the
// built scene through the scripts' reflected fields (no level's classes are named):
// - a drop target is a script with a `requiredNoOfTask` field; its kind is its ItemType field;
// - an item is a script that takes the pointer and has an ItemType field; `myMainObj` is its
//   own target and its ItemWorking field the reaction it asks for;
// - a target's group is a list field of any script that holds it (a target in no list is a
//   group of its own).
// Also gathers the sound registry (a script's `sounds` list of entries with a `name`) and warns
// about hit areas smaller than a fingertip.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/scene_sites.h"
#include "platform/world.h"

namespace fb {

struct LevelRules {
  std::string scene;                         // the scene file's stem: "dslr"
  std::vector<std::string> handledWorkings;  // ItemWorking members its reactions handle
};

// The smallest hit area a finger can hit reliably, in world units a side. Canvas objects are
// measured in canvas units, which map the canvas height (1084) onto the view height.
inline constexpr float kMinHitSide = 1.25f;

struct SoundRegistryFound {
  std::string place;  // "content/scenes/menu.json: /objects/2/scripts/0/sounds"
  std::set<std::string> names;
};

struct LevelCheckOutput {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<SoundRegistryFound> soundRegistries;
};

// `levels` null: the item workings are not checked; else the scene's items need its level.
void checkLevelScene(World& scratch, const SceneSites& sites, const std::string& sceneStem,
                     const std::vector<LevelRules>* levels, LevelCheckOutput& out);

}  // namespace fb
