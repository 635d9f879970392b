#pragma once
// The simulator's side of object references: a reference that names nothing stops the script
// with a ScriptError that says what is missing and which names are near.
#include "apps/common/object_references.h"
#include "apps/sim/script.h"

namespace fb::sim {

// The object, or a ScriptError.
GameObject& resolveReference(World& world, const Reference& ref);

}  // namespace fb::sim
