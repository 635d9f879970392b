#pragma once
// What the built content offers (atlas images, animation clips, audio clips, draw layers), so
// that scenes and clips can be checked against it.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation.h"
#include "platform/world.h"

namespace fb {

using AtlasIndex = std::unordered_map<std::string, AtlasImage>;
using AnimationIndex = std::unordered_map<std::string, std::shared_ptr<AnimationClip>>;

// A part left null (or empty) is not checked: tests without art or sound still load scenes.
struct ContentIndex {
  const AtlasIndex* atlas = nullptr;
  const AnimationIndex* animations = nullptr;
  std::function<bool(const std::string&)> hasAudio;
  const std::vector<std::string>* layers = nullptr;

  bool checksImages() const { return atlas != nullptr && !atlas->empty(); }
  bool checksLayers() const { return layers != nullptr && !layers->empty(); }
  bool checksAudio() const { return static_cast<bool>(hasAudio); }
};

// The index of what a world has loaded: the atlas when it has one, the audio library when it
// holds clips, the project's layers.
ContentIndex indexOf(World& world);

}  // namespace fb
