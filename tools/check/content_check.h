#pragma once
// Checks all content of a source content folder: project.json, every scene and shared
// template, every animation clip file, against the built atlas index and sounds when given.
#include <string>
#include <vector>

#include "platform/scene/script_registry.h"

namespace fb {

struct CheckOptions {
  std::string contentDir;  // the source content folder
  std::string atlasJson;   // built atlas index; empty: images are not checked
  std::string soundsDir;   // built sounds folder; empty: audio clip ids are not checked
};

struct CheckReport {
  std::vector<std::string> errors;  // every message, file by file
  int filesChecked = 0;
};

CheckReport checkContent(const ScriptRegistry& registry, const CheckOptions& options);

}  // namespace fb
