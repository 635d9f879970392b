/*
 * Ties moments of a repair to fixed sound names; finishing a task also plays particles.
 */
#include "core/repair_effects.h"

#include "core/scene_ops.h"

namespace fb {

void playBackSwipe() {
  playSound("Back Swipe");
}

void playPlaced() {
  playSound("AnyThing Place");
}

void playTaskComplete(ObjectRef endParticle) {
  playSound("Task Complete");
  playParticles(endParticle);
}

}  // namespace fb
