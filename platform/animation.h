#pragma once
// Animation clips: keyframe tracks relative to the object's rest pose, and events that call a
// method by name at a time.
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace fb {

struct AnimationClip {
  std::string id;
  float length = 1;
  bool loop = true;
  struct Key {
    float time = 0;
    float value = 0;
  };
  // Each track is optional; empty means the pose keeps its rest value.
  std::vector<Key> offsetX, offsetY, rotation, scale, alpha;
  struct FrameKey {
    float time = 0;
    std::string image;
  };
  std::vector<FrameKey> frames;
  struct Event {
    float time = 0;
    std::string method;
    std::optional<int> argument;
  };
  std::vector<Event> events;

  static float sample(const std::vector<Key>& track, float t, float rest);
};

}  // namespace fb
