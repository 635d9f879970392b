/*
 * Carries an item with the pointer from press to release, then glides it home if its collider is
 * still enabled once the release subscribers have run. start() records the home and the resting
 * sort orders, which a press raises and a release puts back. Home is kept both as a world place
 * and as a local place under its parent, and update() refreshes the first from the second while
 * that parent stays the same.
 */
#include "core/draggable_item.h"

#include <algorithm>
#include <cstdio>

#include "core/drag_lock.h"
#include "core/item_shadow.h"
#include "core/scene_ops.h"

namespace fb {

ItemEvent::Token ItemEvent::subscribe(std::function<void()> fn) {
  // The stored number is the one returned, and next_ only moves on, so unsubscribing never frees a
  // token for a later callback.
  callbacks_.emplace_back(next_, std::move(fn));
  return next_++;
}

void ItemEvent::unsubscribe(Token token) {
  std::erase_if(callbacks_, [token](auto& c) { return c.first == token; });
}

// A callback removed during the raise is still called this time, and one added waits for the next
// raise.
void ItemEvent::raise() {
  const auto callbacks = callbacks_;  // a callback may leave the list
  for (auto& c : callbacks) c.second();
}

void DraggableItem::reflect(Reflect& r) {
  r.field("myMainObj", myMainObj, {.optional = true});
  r.field("IndicatorAnim", IndicatorAnim, {.optional = true});
  if (sortingOrderFirst()) r.field("mySortingOrdder", mySortingOrdder);
  r.enumField("itemType", itemType, kItemTypeNames, "ItemType");
  r.enumField("itemWorking", itemWorking, kItemWorkingNames, "ItemWorking");
  if (!sortingOrderFirst()) r.field("mySortingOrdder", mySortingOrdder);
  r.field("printPos", printPos);
}

void DraggableItem::start() {
  childSortingInd.clear();
  findLevelController();
  recordHome();
  // The sprite's own order replaces the value read through reflect().
  if (auto* s = object().get<Sprite>()) mySortingOrdder = s->order;
  for (const ObjectRef& child : object().children()) {
    const Sprite* s = child ? child->get<Sprite>() : nullptr;
    // The 0 keeps indexes in step with children(), since onRelease() pairs the two lists by
    // position.
    childSortingInd.push_back(s ? s->order : 0);
  }
  ItemShadow::attach(world(), object());
}

Vec3 DraggableItem::pointerWorld() const {
  const Vec2 p = world().camera().screenToWorld(world().input().pointer);
  return {p.x, p.y, screenPoint.z};
}

void DraggableItem::onPress() {
  stop = false;
  if (DragLock::isDrag) return;
  // Keeps the grabbed point under the pointer: an item at x 5 pressed at x 4 has offset 1, so a
  // pointer at x 7 puts it at x 8.
  offset = object().worldPosition() - pointerWorld();
  // Lift the item and its children in front of their neighbours while held.
  if (auto* s = object().get<Sprite>()) {
    s->order += 50;
    for (const ObjectRef& child : object().children())
      if (auto* cs = child ? child->get<Sprite>() : nullptr) cs->order += 50;
  }
  pressReactions();
  if (auto* clip = object().get<ClipAnimation>()) clip->stop();
  if (!ActionDownEvent.empty()) ActionDownEvent.raise();
  // Only the first press records home again, after the reactions and subscribers above have run.
  if (!positionSet) {
    positionSet = true;
    recordHome();
  }
}

void DraggableItem::recordHome() {
  Location = object().worldPosition();
  homeLocal_ = object().localPosition();
  homeParent_ = object().parent();
}

bool DraggableItem::homeParentIsCurrent() const {
  return object().parent() == homeParent_;
}

void DraggableItem::onDrag() {
  if (stop || DragLock::isDrag) return;
  object().setWorldPosition(pointerWorld() + offset);
  if (!ActionMoveEvent.empty()) ActionMoveEvent.raise();
}

void DraggableItem::onRelease() {
  if (auto* s = object().get<Sprite>()) {
    // Restores recorded orders instead of subtracting 50, and does so before the lock check, so a
    // release under the lock still lowers the item.
    s->order = mySortingOrdder;
    const auto& children = object().children();
    for (size_t i = 0; i < children.size() && i < childSortingInd.size(); ++i)
      if (auto* cs = children[i] ? children[i]->get<Sprite>() : nullptr)
        cs->order = childSortingInd[i];
  }
  stop = true;
  if (DragLock::isDrag) return;
  if (!ActionUpEvent.empty()) ActionUpEvent.raise();
  // Tested after ActionUpEvent, so a subscriber that disables the collider keeps the item where it
  // was dropped.
  if (auto* col = object().get<Collider>(); col && col->enabled()) {
    if (homeParentIsCurrent()) {
      // Home moves with the tray: the glide ends in the tray's place even while it slides.
      followHome();
      moveLocal(object().ref(), homeLocal_, 0.5f);
    } else {
      // Under another parent homeLocal_ would be measured from the wrong origin, so the world
      // place is used.
      moveWorld(object().ref(), Location, 0.5f);
    }
    playSound("Hold Releasing");
  }
  releaseReactions();
  if (auto* clip = object().get<ClipAnimation>()) clip->play();
}

void DraggableItem::followHome() {
  const Vec2 at = object().parentMatrix().apply(homeLocal_.xy());
  // Only x and y follow the parent; z stays as recorded.
  Location = {at.x, at.y, Location.z};
}

void DraggableItem::update() {
  if (homeParentIsCurrent()) followHome();
  if (!printPos) return;
  const Vec3 p = object().localPosition();
  char line[96];
  std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  gameLog(line);
}

void DraggableItem::revealTarget() {
  GameObject* t = need(myMainObj, "myMainObj");
  if (!t) return;
  if (auto* c = t->get<Collider>()) c->setEnabled(true);
  if (auto* s = t->get<Sprite>()) s->visible = true;
  if (auto* a = t->get<Animator>()) a->setEnabled(true);
}

void DraggableItem::concealTarget() {
  GameObject* t = need(myMainObj, "myMainObj");
  if (!t) return;
  if (auto* c = t->get<Collider>()) c->setEnabled(false);
  if (auto* s = t->get<Sprite>()) s->visible = false;
  if (auto* a = t->get<Animator>()) a->setEnabled(false);
}

void DraggableItem::setIndicatorAnimators(bool enabled) {
  GameObject* parent = need(IndicatorAnim, "IndicatorAnim");
  if (!parent) return;
  // Reaches direct children only, not the parent's own Animator.
  for (const ObjectRef& child : parent->children())
    if (auto* a = child ? child->get<Animator>() : nullptr) a->setEnabled(enabled);
}

void DraggableItem::startIndicatorAnimations() {
  setIndicatorAnimators(true);
}
void DraggableItem::stopIndicatorAnimations() {
  setIndicatorAnimators(false);
}

}  // namespace fb
