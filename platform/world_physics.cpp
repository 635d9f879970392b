// Trigger areas: on each physics step, overlaps between enabled trigger colliders and other
// enabled colliders give enter for new pairs and stay for continuing pairs, ordered by the
// colliders' creation order.
#include <algorithm>

#include "platform/world.h"
#include "platform/world_internal.h"

namespace fb {

namespace {
uint64_t pairKey(const Collider& trigger, const Collider& other) {
  return (static_cast<uint64_t>(trigger.serial()) << 32) | other.serial();
}
}  // namespace

void World::physicsStep() {
  scratchColliders_.clear();
  for (Collider* col : colliders_)
    if (!col->destroyed() && col->object().live() && col->isLive())
      scratchColliders_.push_back(col);

  // Sweep along x: only colliders whose x ranges overlap are tested.
  sweep_.clear();
  for (Collider* c : scratchColliders_) sweep_.push_back({c->worldBounds(), c});
  if (sweep_.size() < 2 && pairs_.empty()) return;
  std::sort(sweep_.begin(), sweep_.end(),
            [](const SweepEntry& a, const SweepEntry& b) { return a.box.minX < b.box.minX; });
  newPairs_.clear();
  pairColliders_.clear();
  for (size_t i = 0; i < sweep_.size(); ++i) {
    for (size_t j = i + 1; j < sweep_.size() && sweep_[j].box.minX <= sweep_[i].box.maxX; ++j) {
      Collider* a = sweep_[i].collider;
      Collider* b = sweep_[j].collider;
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->object() == &b->object()) continue;
      if (!sweep_[i].box.overlaps(sweep_[j].box)) continue;
      // Boxes are tested by their bounds; only circles need the finer test.
      const bool boxes = a->shape == Collider::Shape::Box && b->shape == Collider::Shape::Box;
      if (!boxes && !a->overlaps(*b)) continue;
      if (a->isTrigger) {
        newPairs_.push_back(pairKey(*a, *b));
        pairColliders_.push_back({a->id(), b->id()});
      }
      if (b->isTrigger) {
        newPairs_.push_back(pairKey(*b, *a));
        pairColliders_.push_back({b->id(), a->id()});
      }
    }
  }
  // Sort keys and their collider ids together, by key.
  order_.resize(newPairs_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t x, uint32_t y) { return newPairs_[x] < newPairs_[y]; });

  const uint64_t stampAtStart = changeStamp_;
  for (uint32_t k : order_) {
    const uint64_t key = newPairs_[k];
    const bool continuing = std::binary_search(pairs_.begin(), pairs_.end(), key);
    auto* trigger = static_cast<Collider*>(resolveComponent(pairColliders_[k].first));
    auto* other = static_cast<Collider*>(resolveComponent(pairColliders_[k].second));
    // An earlier event may have removed or disabled either collider: check again.
    if (changeStamp_ != stampAtStart &&
        (!trigger || !other || !trigger->isLive() || !other->isLive()))
      continue;
    scratchIds_.clear();
    for (auto& c : trigger->object().components())
      if (Behaviour* b = c->asBehaviour(); b && b->handlesTriggers())
        scratchIds_.push_back(c->id());
    for (size_t i = 0; i < scratchIds_.size(); ++i) {
      auto* b = static_cast<Behaviour*>(resolveComponent(scratchIds_[i]));
      if (!b || !b->isLive() || !b->object().live()) continue;
      if (changeStamp_ != stampAtStart) {
        other = static_cast<Collider*>(resolveComponent(pairColliders_[k].second));
        trigger = static_cast<Collider*>(resolveComponent(pairColliders_[k].first));
        if (!trigger || !other || !trigger->isLive() || !other->isLive()) break;
      }
      if (continuing)
        b->onTriggerStay(*other);
      else
        b->onTriggerEnter(*other);
    }
  }
  pairs_.assign(newPairs_.begin(), newPairs_.end());
  std::sort(pairs_.begin(), pairs_.end());
}

}  // namespace fb
