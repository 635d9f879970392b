#pragma once
// The effects every level plays at the same moments of a repair.
#include "platform/world.h"

namespace fb {

// How far a screw or nut turns as it backs out (anticlockwise) or goes in (clockwise): two
// whole turns over its move, so it rests looking as it did.
inline constexpr float kScrewTurnDegrees = 720;

// Something slides off the gadget or in from the side.
void playBackSwipe();
// A part settles on its place.
void playPlaced();
// A step of the repair is done: the sound and the level's EndParticle.
void playTaskComplete(ObjectRef endParticle);

}  // namespace fb
