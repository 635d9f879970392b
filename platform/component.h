#pragma once
// Base of every component: built-in ones (sprite, collider, ...) and game scripts (behaviours).
#include "platform/handle.h"

namespace fb {

class GameObject;
class World;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& object() const { return *object_; }
  World& world() const;
  SlotId id() const { return id_; }
  template <class T>
  Ref<T> refAs() const {
    return Ref<T>(id_);
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy, and not destroyed.
  bool isLive() const;
  bool destroyed() const { return destroyed_; }
  // Cheaper than dynamic_cast on the engine's hot paths.
  virtual class Behaviour* asBehaviour() { return nullptr; }

 protected:
  // Behaviours hear about enable changes; built-ins mostly ignore them.
  virtual void enabledChanged() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;  // owner; the object outlives its components
  SlotId id_;
  bool enabled_ = true;
  bool destroyed_ = false;
};

}  // namespace fb
