#pragma once
// Finds the object a script reference points at: an object path, or a script class, then
// object fields of scripts (`DSLRManager.BrokenParts[1].myMainObj`).
#include <string>
#include <vector>

#include "apps/sim/script.h"

namespace fb {
class GameObject;
class World;
}  // namespace fb

namespace fb::sim {

// "Camera Body/Back Cover": the names from the scene root down to the object.
std::string objectPath(const GameObject& object);

// The path of every live object, in scene order.
std::vector<std::string> objectPaths(const World& world);

// The object, or a ScriptError that says what is missing and which names are near.
GameObject& resolveReference(World& world, const Reference& ref);

}  // namespace fb::sim
