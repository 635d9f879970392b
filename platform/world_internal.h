#pragma once
// Private parts of World shared by its source files.
#include <functional>

#include "platform/world.h"

namespace fb {

struct World::Tween {
  uint32_t id = 0;
  TweenKind kind = TweenKind::MoveWorld;
  ObjectRef target;
  SlotId owner;  // generation 0: no owner
  Vec3 from, to;
  float duration = 1, delay = 0;
  double createdAt = 0;  // game time
  bool started = false;
  bool done = false;
  std::function<void()> onStart, onComplete;
};

struct World::Timer {
  uint32_t id = 0;
  SlotId owner;
  double due = 0;  // game time
  bool done = false;
  std::function<void()> fn;
};

}  // namespace fb
