#pragma once
// A scene object: name, tag, active flag, place in the tree, transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace fb {

class World;

class GameObject {
 public:
  GameObject(World& world, SlotId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  ObjectRef ref() const { return ObjectRef(id_); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // Active state. Showing or hiding an object is setActive(true/false).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  bool destroyed() const { return destroyed_; }
  bool keptAcrossLoads() const { return kept_; }
  void keepAcrossLoads();  // the object (and its subtree) survives scene loads

  // Tree.
  ObjectRef parent() const { return parent_; }
  const std::vector<ObjectRef>& children() const { return children_; }
  // Re-parent; with keepWorld the world position stays where it is. An empty parent makes it
  // a root object.
  void setParent(ObjectRef parent, bool keepWorld = true);
  // Depth-first position among all objects, for draw ordering ties and stable event order.
  uint64_t serial() const;
  bool live() const { return live_; }

  // Transform. Rotation is about z, in degrees.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) {
    localRotation_ = degrees;
    rotationDirty_ = true;
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 worldPosition() const;
  void setWorldPosition(Vec3 p);
  Affine localMatrix() const;
  Affine worldMatrix() const;  // parent chain applied
  // Space that local positions are in: the parent's world matrix (identity for roots).
  Affine parentMatrix() const;

  // Visual-only pose from a running animation; drawn on top of the logical transform.
  struct AnimPose {
    Vec2 offset;
    float rotation = 0;
    float scale = 1;
    float alpha = 1;
  };
  AnimPose& animPose() { return animPose_; }
  const AnimPose& animPose() const { return animPose_; }

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& c = *owned;
    attach(std::move(owned));
    return c;
  }
  // First live component of type T, or nullptr.
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  void attach(std::unique_ptr<Component> c);

  World& world_;
  SlotId id_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool kept_ = false;
  bool live_ = false;  // hooks run for it (false while the loader is still building it)
  uint64_t serial_ = 0;
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  // cos/sin of the rotation, recomputed only when it changes
  mutable float cos_ = 1, sin_ = 0;
  mutable bool rotationDirty_ = false;
  Vec3 localScale_{1, 1, 1};
  AnimPose animPose_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace fb

#include "platform/reflect.h"

namespace fb {
template <class T>
Component* Reflect::pick(GameObject& o) {
  return o.get<T>();
}
template <class T>
Component* pickComponent(GameObject& o) {
  return o.get<T>();
}
}  // namespace fb
