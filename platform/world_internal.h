#pragma once
// Private parts of World shared by its source files.
#include <functional>

#include "platform/world.h"

namespace fb {

// What the per-frame pass reads and writes; the callbacks are in TweenCalls at the same index.
struct World::Tween {
  uint32_t id = 0;
  TweenKind kind = TweenKind::MoveWorld;
  bool started = false;
  bool done = false;
  bool hasStart = false;  // its TweenCalls entry holds a start action not yet run
  bool hasComplete = false;
  ObjectRef target;
  SlotId owner;   // generation 0: no owner
  SlotId sprite;  // fades: the sprite found last time, looked up again only when it is gone
  Vec3 from, to;
  float duration = 1, delay = 0;
  double createdAt = 0;  // game time
};

struct World::TweenCalls {
  std::function<void()> onStart, onComplete;
};

struct World::Timer {
  uint32_t id = 0;
  SlotId owner;
  double due = 0;  // game time
  bool done = false;
  std::function<void()> fn;
};

template <class Fn>
void World::walk(Fn&& fn) const {
  // Walks may nest (a script looking something up from inside another walk's callback): the
  // outermost one reuses the member stack, nested ones get their own.
  std::vector<GameObject*> local;
  std::vector<GameObject*>& stack = walkDepth_ == 0 ? walkStack_ : local;
  ++walkDepth_;
  const size_t base = stack.size();
  for (size_t i = roots_.size(); i-- > 0;)
    if (GameObject* r = roots_[i].get()) stack.push_back(r);
  while (stack.size() > base) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed()) continue;
    fn(*o);
    for (size_t i = o->children().size(); i-- > 0;)
      if (GameObject* c = o->children()[i].get()) stack.push_back(c);
  }
  --walkDepth_;
}

}  // namespace fb
