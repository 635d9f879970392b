#pragma once
// Finds the object a script reference points at: an object path, or a script class, then
// object fields of scripts (`DSLRManager.BrokenParts[1].myMainObj`). The simulator and the web
// page's probe both name objects this way; nothing here throws, since the web build catches no
// exceptions: a reference that names nothing comes back with what is missing and which names
// are near.
#include <string>
#include <vector>

#include "apps/sim/script.h"

namespace fb {

class GameObject;
class World;

// "Camera Body/Back Cover": the names from the scene root down to the object.
std::string objectPath(const GameObject& object);

// The path of every live object, in scene order.
std::vector<std::string> objectPaths(const World& world);

struct FoundObject {
  GameObject* object = nullptr;
  std::string error;  // when object is null
};

// The object the reference names.
FoundObject findReferenced(World& world, const sim::Reference& ref);

// The object one field step of the object's scripts holds (`myMainObj`, `Nuts[2]`).
FoundObject findFieldObject(World& world, GameObject& object, const sim::FieldStep& step);

}  // namespace fb
