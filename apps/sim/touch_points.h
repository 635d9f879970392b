#pragma once
// Where a player's finger goes for an object, on the simulator's virtual screen.
#include <string>

#include "platform/math.h"

namespace fb {
class GameObject;
class World;
}  // namespace fb

namespace fb::sim {

// The virtual screen the simulator plays on by default; the camera's viewport (the picture)
// covers all of it. Other screens letterbox the picture as the window and the web page do.
constexpr float kScreenWidth = 1700, kScreenHeight = 960;

struct TouchPoint {
  Vec2 screen;            // pixels, origin top-left
  Vec2 place;             // world units, or canvas units for UI objects
  bool ui = false;        // under the UI canvas
  bool onScreen = false;  // inside the picture (the camera's viewport)
};

// A UI object is touched at the centre of its canvas rectangle, a world object at its
// collider's centre (its sprite's, or its position, when it has no collider).
TouchPoint touchPointOf(World& world, const GameObject& object);

// The world point a world object is aimed at: its collider's centre, else its sprite's, else
// its position.
Vec2 centreOf(const GameObject& object);

// The centre of the object's sprite, else its position: where a tool must be held to rub it.
Vec2 spriteCentreOf(const GameObject& object);

// The screen point of a world point, and whether a player could touch it.
TouchPoint touchPointAt(World& world, Vec2 worldPoint);

// "(1.25, -3.00)" and "the view shows x -8.85..8.85, y -5.00..5.00" for messages.
std::string describePlace(const TouchPoint& point);
std::string describeView(World& world, bool ui);

}  // namespace fb::sim
