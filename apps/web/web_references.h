#pragma once
// The page's tests name objects as the simulator's scripts do: an object path, or a script class
// followed by object fields (`DSLRManager.Nuts[0]`, `MOBILEManager.BrokenParts[1].myMainObj`).
// These find them in the running world, so the browser tests play the levels' own playthroughs.
#include <string>
#include <string_view>
#include <vector>

namespace fb {
class GameObject;
class World;
}  // namespace fb

namespace fb::web {

// The object a reference names, or nullptr with *why set.
GameObject* findReferenced(World& world, std::string_view reference, std::string* why);

// The object that a field of one of the object's scripts holds (`myMainObj`), or nullptr.
GameObject* fieldObject(GameObject& object, std::string_view field);

// "Camera Inside/Cover Screw 1": the names from the scene root down to the object.
std::string pathOf(const GameObject& object);

// The open drop targets on the screen that take `item`, in scene order.
std::vector<GameObject*> openTargetsFor(World& world, GameObject& item);

}  // namespace fb::web
