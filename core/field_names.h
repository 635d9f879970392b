#pragma once
// The name a script's reflected fields give an object reference it holds, for the warnings that
// say what a scene left empty: the same name the scene file fills it under.
#include <string>

#include "platform/world.h"

namespace fb {

// "indicator" for owner.indicator, "Nuts[2]" for owner.Nuts[2]; "object" for a reference the
// owner does not hold as a field.
std::string fieldName(Behaviour& owner, const ObjectRef& field);

}  // namespace fb
