/*
 * Looks up a reference and turns a failed lookup into a ScriptError with its message.
 */
#include "apps/sim/references.h"

#include "apps/sim/script_error.h"

namespace fb::sim {

GameObject& resolveReference(World& world, const Reference& ref) {
  FoundObject found = findReferenced(world, ref);
  if (!found.object) throw ScriptError(found.error);
  return *found.object;
}

}  // namespace fb::sim
