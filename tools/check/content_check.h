#pragma once
// Checks all content of a source content folder: project.json, every scene and shared
// template, every animation clip file, against the built atlas index and sounds when given.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/script_registry.h"
#include "tools/check/level_rules.h"
#include "tools/check/played_sounds.h"

namespace fb {

struct CheckOptions {
  std::string contentDir;  // the source content folder
  std::string atlasJson;   // built atlas index; empty: images are not checked
  std::string soundsDir;   // built sounds folder; empty: audio clip ids are not checked
  // The levels, by scene stem; unset: the items' workings are not checked.
  std::optional<std::vector<LevelRules>> levels;
  // What the game's code plays; unset: not checked against the scenes' sound registry.
  std::optional<std::vector<PlayedSound>> playedSounds;
};

struct CheckReport {
  std::vector<std::string> errors;    // every message, file by file
  std::vector<std::string> warnings;  // what may be wrong but plays (small hit areas)
  int filesChecked = 0;
};

CheckReport checkContent(const ScriptRegistry& registry, const CheckOptions& options);

}  // namespace fb
