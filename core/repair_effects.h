#pragma once
// The effects every level plays at the same moments of a repair.
#include "platform/world.h"

namespace fb {

// Something slides off the gadget or in from the side.
void playBackSwipe();
// A part settles on its place.
void playPlaced();
// A step of the repair is done: the sound and the level's EndParticle.
void playTaskComplete(ObjectRef endParticle);

}  // namespace fb
