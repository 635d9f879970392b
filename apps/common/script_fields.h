#pragma once
// Reads the reflected fields of the scripts on an object, by name (the front ends that name
// objects through script fields: the simulator and the web page's probe).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace fb {

class Behaviour;
class GameObject;

// Every live script on the object, in component order.
std::vector<Behaviour*> scriptsOf(const GameObject& object);

// Calls fn for each field the script reflects, in declaration order.
void forEachField(Behaviour& script,
                  const std::function<void(std::string_view name, const FieldRef& field)>& fn);

// The field called `name` of the script, if it has one.
std::optional<FieldRef> fieldOf(Behaviour& script, std::string_view name);

// Does the field hold object references (an object, a list of objects or a component)?
bool holdsObjects(const FieldRef& field);

// Names of the object-holding fields of these scripts (for "nearest" hints).
std::vector<std::string> objectFieldNames(const std::vector<Behaviour*>& scripts);

// The member name of the first enum field of type `typeName` ("ItemType") on the object, and
// every member name of that enum.
struct EnumValue {
  std::string member;
  std::vector<std::string> members;
};
std::optional<EnumValue> enumValueOf(const GameObject& object, std::string_view typeName);

}  // namespace fb
