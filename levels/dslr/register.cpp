#include "levels/dslr/register.h"

namespace fb {

void registerDslrScripts(ScriptRegistry&) {}

}  // namespace fb
