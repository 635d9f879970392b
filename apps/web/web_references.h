#pragma once
// The page's tests name objects as the simulator's scripts do: an object path, or a script class
// followed by object fields (`DSLRManager.Nuts[0]`, `MOBILEManager.BrokenParts[1].myMainObj`),
// found by the same resolver (apps/common), so the browser tests play the levels' own
// playthroughs. The tests send names unquoted: a name with blanks is an object path.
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
GameObject* fieldObject(World& world, GameObject& object, std::string_view field);

// The open drop targets on the screen that take `item`, in scene order.
std::vector<GameObject*> openTargetsFor(World& world, GameObject& item);

}  // namespace fb::web
