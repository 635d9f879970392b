#include "platform/behaviour.h"

namespace fb {

// The world turns enable changes into onEnable / onDisable (it knows the object's state).
void Behaviour::enabledChanged() {}

}  // namespace fb
