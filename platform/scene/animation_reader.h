#pragma once
// Animation clip files (content/anim/*.json): { "clips": { "<id>": CLIP, ... } }.
#include <string>
#include <unordered_map>

#include "platform/scene/content_index.h"
#include "platform/scene/json_values.h"

namespace fb {

// Reads every clip of one file into `clips`. `definedIn` remembers which file gave each id, so
// an id defined twice is reported with both files. Images are checked when index.atlas is set.
void readAnimationFile(const Json& doc, const Site& site, const ContentLimits& limits,
                       const ContentIndex& index, AnimationIndex& clips,
                       std::unordered_map<std::string, std::string>& definedIn);

// Reads an object of clips by id ({ "<id>": CLIP, ... }): a clip file's "clips", or the
// "animations" of a scene file.
void readClips(const Json& clips, const Site& site, const ContentLimits& limits,
               const ContentIndex& index, AnimationIndex& out,
               std::unordered_map<std::string, std::string>& definedIn);

}  // namespace fb
