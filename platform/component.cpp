/*
 * Reaches the world through the owning object and keeps the enabled state.
 */
#include "platform/component.h"

#include "platform/object.h"
#include "platform/world.h"

namespace fb {

World& Component::world() const {
  return object_->world();
}

// Both notifications see the new value; repeated values and destroyed components notify nobody.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  enabledChanged();
  object_->world().componentEnabledChanged(*this);
}

bool Component::isLive() const {
  return !destroyed_ && enabled_ && object_ && !object_->destroyed() &&
         object_->activeInHierarchy();
}

}  // namespace fb
