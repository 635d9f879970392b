#pragma once
// Generational handles: every reference between objects and components goes through one of
// these, so a reference to something destroyed reads as empty instead of dangling.
#include <cstdint>
#include <functional>

namespace fb {

class GameObject;
class Component;

// A handle names its world too: a handle kept past its world's end, or carried into another
// world, reads empty there instead of reaching whatever now sits in the same slot.
struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 = never points anywhere
  uint32_t world = 0;       // the serial of the world that made it
  friend bool operator==(SlotId, SlotId) = default;
};

// Reference to a scene object. Empty when default-made or when the object was destroyed.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(SlotId id) : id_(id) {}

  GameObject* get() const;  // nullptr when empty or destroyed (marked for destruction counts)
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return id_.generation != 0; }  // was given a target at all
  SlotId id() const { return id_; }
  friend bool operator==(ObjectRef a, ObjectRef b) { return a.id_ == b.id_; }

 private:
  SlotId id_;
};

// Reference to a component of a known type.
template <class T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(SlotId id) : id_(id) {}

  T* get() const;  // defined in world.h
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  SlotId id() const { return id_; }
  friend bool operator==(Ref a, Ref b) { return a.id_ == b.id_; }

 private:
  SlotId id_;
};

}  // namespace fb
