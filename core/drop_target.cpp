/*
 * Takes draggable items that touch a trigger area and keeps the count that decides when a repair
 * step is done. A touch passes through onTriggerEnter, which checks the kind, to the level's
 * enterReactions; the helpers here let those lock the item, move it, hide the spot and raise
 * completedTask. The count lives in each target, so countGroup raises the targets of one group
 * together. The delayed completion check reads the count when it runs, not when it was scheduled.
 */
#include "core/drop_target.h"

#include "core/scene_ops.h"

namespace fb {

namespace {
constexpr float kPlaceSeconds = 1;

// Tools such as the simulator ask where an item belongs through the world's drop hooks.
void installDropInfo(World& w) {
  auto& info = w.dropInfo();
  // isItem doubles as the installed mark: the first target to wake fills the hooks, later ones
  // leave them alone.
  if (info.isItem) return;
  info.isItem = [](const GameObject& o) { return o.get<DraggableItem>() != nullptr; };
  info.isOpenTarget = [](const GameObject& o) {
    const DropTarget* t = o.get<DropTarget>();
    return t && t->isOpen();
  };
  info.accepts = [](const GameObject& target, const GameObject& item) {
    const DropTarget* t = target.get<DropTarget>();
    const DraggableItem* d = item.get<DraggableItem>();
    if (!t || !d || t->itemType != d->itemType) return false;
    // Past the kind check, a rubbing tool or an item that names no place fits every target of its
    // kind; otherwise only the target it names accepts it.
    return rubsSpots(d->itemWorking) || !d->myMainObj || d->myMainObj == target.ref();
  };
}
}  // namespace

void DropTarget::reflect(Reflect& r) {
  r.field("requiredNoOfTask", requiredNoOfTask);
  r.field("completedTask", completedTask);
  r.enumField("itemType", itemType, kItemTypeNames, "ItemType");
}

void DropTarget::awake() {
  installDropInfo(world());
}

void DropTarget::start() {
  if (auto* c = object().get<Collider>(); c && c->shape == Collider::Shape::Box)
    c->isTrigger = true;
  findLevelController();
}

bool DropTarget::isOpen() const {
  const auto* c = object().get<Collider>();
  return c && c->isLive() && object().activeInHierarchy();
}

void DropTarget::onTriggerEnter(Collider& other) {
  GameObject& o = other.object();
  if (logsEntering()) gameLog("drag script " + o.name());
  DraggableItem* item = levelItem(o);
  if (!item || item->destroyed() || item->itemType != itemType) return;
  enterReactions(*item);
}

void DropTarget::onTriggerStay(Collider& other) {
  GameObject& o = other.object();
  DraggableItem* item = levelItem(o);
  // The kind is not compared here and the item may be null, so a level's stayReactions has to
  // check both before acting on the item.
  stayReactions(o, item && !item->destroyed() ? item : nullptr);
}

bool DropTarget::ownTargetGuard(const DraggableItem& item) const {
  return item.myMainObj == object().ref();
}

void DropTarget::restoreItemOrder(DraggableItem& item) {
  if (auto* s = item.object().get<Sprite>()) s->order = item.mySortingOrdder;
}

void DropTarget::lockItem(DraggableItem& item) {
  GameObject& o = item.object();
  world().destroyComponent(item);
  for (Collider* c : o.getAll<Collider>())
    if (c->shape == Collider::Shape::Box) {
      world().destroyComponent(*c);
      break;
    }
}

void DropTarget::lockItemAnyCollider(DraggableItem& item) {
  GameObject& o = item.object();
  world().destroyComponent(item);
  if (Collider* c = o.get<Collider>()) world().destroyComponent(*c);
}

void DropTarget::lockItemColliderKept(DraggableItem& item) {
  world().destroyComponent(item);
}

void DropTarget::concealThisTarget() {
  if (auto* s = object().get<Sprite>()) s->visible = false;
  if (auto* c = object().get<Collider>()) c->setEnabled(false);
  if (auto* a = object().get<Animator>()) a->setEnabled(false);
}

void DropTarget::closeThisTarget() {
  if (auto* c = object().get<Collider>()) c->setEnabled(false);
}

void DropTarget::countGroup(const std::vector<ObjectRef>& group) {
  for (const ObjectRef& member : group)
    if (auto* t = needComponent<DropTarget>(member, "group member")) ++t->completedTask;
}

void DropTarget::activateBrokenParts(const std::vector<ObjectRef>& parts) {
  for (const ObjectRef& part : parts) playClip(part, "BrokenParts");
  for (const ObjectRef& part : parts) setColliderEnabled(part, true, "BrokenParts");
}

TweenBuilder DropTarget::putIntoTray(DraggableItem& item, ObjectRef tray,
                                     const std::vector<ObjectRef>& group) {
  const ObjectRef part = item.object().ref();
  lockItemAnyCollider(item);
  // This spot's local position becomes the goal in the tray's space, so the spot has to hang from
  // the tray too, or from a parent placed alike.
  TweenBuilder move = moveLocal(part, object().localPosition(), kPlaceSeconds);
  part->setParent(tray);  // the move reads its start after this, in the tray's space
  concealThisTarget();
  countGroup(group);
  return move;
}

TweenBuilder DropTarget::putOntoSpot(DraggableItem& item, ObjectRef holder,
                                     const std::vector<ObjectRef>& group) {
  const ObjectRef part = item.object().ref();
  lockItemAnyCollider(item);
  TweenBuilder move = moveWorld(part, object().worldPosition(), kPlaceSeconds);
  part->setParent(holder);
  concealThisTarget();
  countGroup(group);
  return move;
}

void DropTarget::swapTrays(ObjectRef full, Vec3 out, ObjectRef next, Vec3 in,
                           std::function<void()> whenIn) {
  moveLocal(full, out, kPlaceSeconds).onComplete([this, next, in, whenIn = std::move(whenIn)] {
    TweenBuilder arrival = moveLocal(next, in, kPlaceSeconds);
    if (whenIn) arrival.onComplete(whenIn);
  });
}

Ref<Sprite> DropTarget::spriteOf(DraggableItem& item) {
  Sprite* s = item.object().get<Sprite>();
  return s ? s->refAs<Sprite>() : Ref<Sprite>{};
}

void DropTarget::ChangeLayer(Ref<Sprite> itemSprite, float seconds) {
  after(seconds, [this, itemSprite] {
    Sprite* s = itemSprite.get();
    const Sprite* own = object().get<Sprite>();
    if (s && own) s->order = own->order;
  });
}

void DropTarget::completionCheck(std::function<void()> actions) {
  // Each call schedules its own check. With 3 required, a second part at 0 s and a third at 1 s
  // give checks at 1.5 s and 2.5 s that both find 3, so `actions` has to bear running twice.
  after(1.5f, [this, actions = std::move(actions)] {
    if (completedTask >= requiredNoOfTask) actions();
  });
}

void DropTarget::fadeOut(DraggableItem& item, float step, const std::function<void()>& count,
                         const std::function<void()>& complete) {
  Sprite* s = object().get<Sprite>();
  if (!s) return;
  const Vec3 p = item.object().worldPosition();
  if (!s->worldBounds().contains(p.xy())) return;
  // The step that brings alpha to 0 or below still returns here; the spot closes on the next call.
  // From 1 with a step of 0.25, four calls fade it and the fifth closes and counts it.
  if (s->color.a > 0) {
    // Single precision on purpose: the step counts of each spot depend on it.
    const float faded = s->color.a - step;
    s->color = {1, 1, 1, faded};
    return;
  }
  closeThisTarget();
  count();
  // `count` has to raise this target's own completedTask for this to match; a count already past
  // the required number does not.
  if (completedTask == requiredNoOfTask) complete();
}

}  // namespace fb
