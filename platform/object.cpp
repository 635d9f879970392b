/*
 * Implements the scene tree: active state, component attachment and transforms that are stored
 * locally and worked out in world space on request. World queries climb the parent links each
 * time, so moving a parent needs no update of its children. Changes that affect others, such as
 * activity, new components and re-parenting, are reported to the World, which also holds the list
 * of root objects.
 */
#include "platform/object.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace fb {

GameObject::GameObject(World& world, SlotId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)) {}

GameObject::~GameObject() = default;

uint64_t GameObject::serial() const {
  // setParent() only marks the order as dirty, so the World gets a chance to renumber before the
  // serial is read.
  world_.ensureOrder();
  return serial_;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_.get()) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  // The effective state has to be sampled before the flag changes, because the World is given the
  // old value to compare with.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  world_.setActiveChanged(*this, was);
}

void GameObject::keepAcrossLoads() {
  if (parent_) setParent({}, true);  // only root objects survive loads
  kept_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner is set and the component stored before the World hears of it, so the World meets a
  // component already in place.
  ref.object_ = this;
  components_.push_back(std::move(c));
  world_.attachComponent(*this, ref);
}

Affine GameObject::localMatrix() const {
  if (rotationDirty_) {
    const float r = localRotation_ * 3.14159265358979f / 180.0f;
    cos_ = std::cos(r);
    sin_ = std::sin(r);
    rotationDirty_ = false;
  }
  return {cos_ * localScale_.x, sin_ * localScale_.x, -sin_ * localScale_.y,
          cos_ * localScale_.y, localPosition_.x,     localPosition_.y};
}

Affine GameObject::parentMatrix() const {
  if (const GameObject* p = parent_.get()) return p->worldMatrix();
  return {};
}

Affine GameObject::worldMatrix() const {
  return parentMatrix() * localMatrix();
}

Vec3 GameObject::worldPosition() const {
  // Depth bypasses the 2D matrices: it is a plain sum of local z values, untouched by any parent's
  // scale or rotation.
  float z = localPosition_.z;
  for (const GameObject* p = parent_.get(); p; p = p->parent_.get()) z += p->localPosition_.z;
  const Vec2 p = parentMatrix().apply(localPosition_.xy());
  return {p.x, p.y, z};
}

void GameObject::setWorldPosition(Vec3 p) {
  float parentZ = 0;
  for (const GameObject* q = parent_.get(); q; q = q->parent_.get()) parentZ += q->localPosition_.z;
  const Vec2 local = parentMatrix().inverse().apply(p.xy());
  localPosition_ = {local.x, local.y, p.z - parentZ};
}

void GameObject::setParent(ObjectRef parent, bool keepWorld) {
  GameObject* newParent = parent.get();
  // Refuse cycles: the new parent may not be this object or one of its descendants.
  for (GameObject* q = newParent; q; q = q->parent_.get()) {
    if (q == this) {
      world_.log().warn("refused to make \"" + name_ + "\" a child of its own descendant");
      return;
    }
  }
  // The world pose and activity must be taken while parent_ still names the old parent, since
  // these helpers all climb that link.
  const Vec3 worldPos = worldPosition();
  const Affine oldParent = parentMatrix();
  float worldRot = localRotation_;
  for (const GameObject* q = parent_.get(); q; q = q->parent_.get()) worldRot += q->localRotation_;
  const Vec2 oldScale = oldParent.axisScale();
  const bool wasActive = activeInHierarchy();

  auto& oldList = parent_ ? parent_->children_ : world_.roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), ref()), oldList.end());
  parent_ = newParent ? newParent->ref() : ObjectRef{};
  (newParent ? newParent->children_ : world_.roots_).push_back(ref());
  world_.orderDirty_ = true;
  // Only root objects carry the kept flag, so gaining a parent drops it.
  if (newParent) kept_ = false;

  if (keepWorld) {
    float parentRot = 0;
    for (const GameObject* q = parent_.get(); q; q = q->parent_.get())
      parentRot += q->localRotation_;
    const Vec2 newScale = parentMatrix().axisScale();
    setLocalRotation(worldRot - parentRot);
    if (newScale.x != 0 && newScale.y != 0) {
      // Rescales by old parent scale over new: a local scale of 2 moving from a parent scale of 3
      // to one of 6 becomes 2 * 3 / 6 = 1. A zero scale on the new parent leaves the local scale
      // alone.
      localScale_.x = localScale_.x * oldScale.x / newScale.x;
      localScale_.y = localScale_.y * oldScale.y / newScale.y;
    }
    setWorldPosition(worldPos);
  }
  world_.setActiveChanged(*this, wasActive);
}

}  // namespace fb
