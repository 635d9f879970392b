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

void World::refreshSweep() {
  scratchColliders_.clear();
  for (Collider* col : colliders_)
    if (!col->destroyed() && col->object().live() && col->isLive())
      scratchColliders_.push_back(col);
  // The same colliders as last step: their entries are kept.
  if (scratchColliders_ != sweepColliders_) {
    sweepColliders_.swap(scratchColliders_);
    sweep_.clear();
    for (Collider* c : sweepColliders_) sweep_.push_back({{}, c, nullptr, false, false});
  }
  for (SweepEntry& e : sweep_) {
    const Collider& c = *e.collider;
    e.box = c.worldBounds();
    e.object = &c.object();
    e.trigger = c.isTrigger;
    e.boxShape = c.shape == Collider::Shape::Box;
  }
  broadphaseBoxes_.clear();
  for (const SweepEntry& e : sweep_) broadphaseBoxes_.push_back({e.box, e.trigger});
}

void World::findTriggerPairs() {
  hits_.clear();
  for (const BroadphasePair& p : broadphase_.findPairs(broadphaseBoxes_)) {
    const SweepEntry& a = sweep_[p.trigger];
    const SweepEntry& b = sweep_[p.other];
    if (a.object == b.object) continue;
    // Boxes are tested by their bounds; only circles need the finer test.
    if (!(a.boxShape && b.boxShape) && !a.collider->overlaps(*b.collider)) continue;
    hits_.push_back({pairKey(*a.collider, *b.collider), a.collider->id(), b.collider->id()});
  }
  // The broadphase answers trigger by trigger in creation order: sorting each trigger's own
  // hits is then enough, and cheaper than sorting them all.
  const auto byKey = [](const TriggerHit& x, const TriggerHit& y) { return x.key < y.key; };
  for (auto from = hits_.begin(); from != hits_.end();) {
    auto to = from + 1;
    while (to != hits_.end() && to->key >> 32 == from->key >> 32) ++to;
    std::sort(from, to, byKey);
    from = to;
  }
  if (!std::is_sorted(hits_.begin(), hits_.end(), byKey))
    std::sort(hits_.begin(), hits_.end(), byKey);
}

const std::vector<SlotId>& World::triggerScripts(Collider& trigger) {
  if (trigger.triggerScriptsStamp_ != componentsStamp_) {
    trigger.triggerScriptsStamp_ = componentsStamp_;
    trigger.triggerScripts_.clear();
    for (auto& c : trigger.object().components())
      if (Behaviour* b = c->asBehaviour(); b && b->handlesTriggers())
        trigger.triggerScripts_.push_back(c->id());
  }
  return trigger.triggerScripts_;
}

void World::physicsStep() {
  refreshSweep();
  if (sweep_.size() < 2 && pairs_.empty()) return;
  findTriggerPairs();

  const uint64_t stampAtStart = changeStamp_;
  size_t last = 0;  // walks last step's pairs beside this step's: both are sorted by key
  for (const TriggerHit& hit : hits_) {
    while (last < pairs_.size() && pairs_[last] < hit.key) ++last;
    const bool continuing = last < pairs_.size() && pairs_[last] == hit.key;
    auto* trigger = static_cast<Collider*>(resolveComponent(hit.trigger));
    auto* other = static_cast<Collider*>(resolveComponent(hit.other));
    // An earlier event may have removed or disabled either collider: check again.
    if (changeStamp_ != stampAtStart &&
        (!trigger || !other || !trigger->isLive() || !other->isLive()))
      continue;
    // A copy: the scripts called may add components, and with them remake the list.
    scratchIds_.assign(triggerScripts(*trigger).begin(), triggerScripts(*trigger).end());
    for (size_t i = 0; i < scratchIds_.size(); ++i) {
      auto* b = static_cast<Behaviour*>(resolveComponent(scratchIds_[i]));
      if (!b || !b->isLive() || !b->object().live()) continue;
      if (changeStamp_ != stampAtStart) {
        other = static_cast<Collider*>(resolveComponent(hit.other));
        trigger = static_cast<Collider*>(resolveComponent(hit.trigger));
        if (!trigger || !other || !trigger->isLive() || !other->isLive()) break;
      }
      if (continuing)
        b->onTriggerStay(*other);
      else
        b->onTriggerEnter(*other);
    }
  }
  pairs_.clear();
  for (const TriggerHit& hit : hits_) pairs_.push_back(hit.key);
}

}  // namespace fb
