#pragma once
// Tweens: timed moves of a world position, a local position or the local y, uniform scale,
// local rotation (degrees about z; more than a turn spins) and sprite alpha. The start value is
// read at the tween's first tick, after the code that made it has finished; the start action runs
// then. Default easing: ease-in-out (quadratic).
#include <cstdint>
#include <functional>

#include "platform/handle.h"
#include "platform/math.h"

namespace fb {

class World;

enum class TweenKind { MoveWorld, MoveLocal, MoveLocalY, Scale, Rotate, Alpha };

float defaultEase(float t);

// Returned by the tween makers; sets the optional parts of the tween it names. It keeps the
// tween's place in the world's list, so setting an option does not search for it.
class TweenBuilder {
 public:
  TweenBuilder(World& world, uint32_t id, uint32_t index)
      : world_(&world), id_(id), index_(index) {}
  TweenBuilder& delay(float seconds);
  TweenBuilder& onStart(std::function<void()> fn);
  TweenBuilder& onComplete(std::function<void()> fn);
  uint32_t id() const { return id_; }

 private:
  World* world_;
  uint32_t id_;
  uint32_t index_;  // where the tween was made; the list may have closed up since
};

}  // namespace fb
