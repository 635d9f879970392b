#pragma once
// The drop target every level shares: a trigger area on a sprite where an item belongs. When a
// draggable item of the same kind touches it, the level's reaction for the item's itemWorking
// runs at once, while the player still holds the item. Each level's class (CollisionHandler, ...)
// adds its level controller and its reaction tables; the building blocks live here once.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/draggable_item.h"
#include "core/item_kinds.h"
#include "platform/world.h"

namespace fb {

class DropTarget : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DropTarget";

  int32_t requiredNoOfTask = 0;
  int32_t completedTask = 0;
  ItemType itemType = ItemType::notDefine;

  void awake() override;
  void start() override;
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider& other) override;
  void onTriggerStay(Collider& other) override;
  void reflect(Reflect& r) override;

  // Is this target still taking items (its area enabled and shown)?
  bool isOpen() const;

  // --- Building blocks of the reactions.
  bool ownTargetGuard(const DraggableItem& item) const;
  void restoreItemOrder(DraggableItem& item);
  // Removes the item's draggable behaviour and its box collider (or any collider); the item
  // stays in the scene for the rest of the reaction to move and re-parent.
  void lockItem(DraggableItem& item);
  void lockItemAnyCollider(DraggableItem& item);
  void lockItemColliderKept(DraggableItem& item);
  void concealThisTarget();
  void closeThisTarget();
  // Adds 1 to completedTask of every drop target in the group, in order.
  static void countGroup(const std::vector<ObjectRef>& group);
  // Plays each broken part's clip animation, then enables each one's collider.
  static void activateBrokenParts(const std::vector<ObjectRef>& parts);
  // A part that goes into its pocket of a tray and travels with it: locked (any collider),
  // moved to this spot's local position in the tray's space, this spot concealed and `group`
  // counted. The move is returned for the level's sound.
  TweenBuilder putIntoTray(DraggableItem& item, ObjectRef tray,
                           const std::vector<ObjectRef>& group);
  // A part that goes onto this spot for good: locked (any collider), moved to this spot's world
  // position as a child of `holder` (it keeps its world position when re-parented, so the move
  // ends on the spot whatever the holder), this spot concealed and `group` counted.
  TweenBuilder putOntoSpot(DraggableItem& item, ObjectRef holder,
                           const std::vector<ObjectRef>& group);
  // The full tray slides out; once it is out the next one slides in, then `whenIn` runs.
  void swapTrays(ObjectRef full, Vec3 out, ObjectRef next, Vec3 in,
                 std::function<void()> whenIn = {});
  // After `seconds`, the item's sprite takes this target's draw order.
  void ChangeLayer(Ref<Sprite> itemSprite, float seconds);
  static Ref<Sprite> spriteOf(DraggableItem& item);
  // The completion check: 1.5 s later, if this target's count has reached its required count,
  // the step's actions run.
  void completionCheck(std::function<void()> actions);
  // Holding a tool over a spot: the spot fades by `step` each physics step while the tool's
  // position is on it; at alpha 0 it closes and `count` runs, and when this target's count
  // then equals its required count, `complete` runs.
  void fadeOut(DraggableItem& item, float step, const std::function<void()>& count,
               const std::function<void()>& complete);

 protected:
  virtual void findLevelController() = 0;
  // The level's item class, if the collider's object carries one.
  virtual DraggableItem* levelItem(GameObject& o) const = 0;
  virtual void enterReactions(DraggableItem& item) = 0;
  virtual void stayReactions(GameObject& /*staying*/, DraggableItem* /*item*/) {}
  // The levels whose targets write "drag script <name>" for every entering collider.
  virtual bool logsEntering() const { return false; }
};

template <class Manager, class Item>
class DropTargetFor : public DropTarget {
 public:
  Manager* controller() const { return mainScript.get(); }

 protected:
  // Work that runs later (when a move ends, after a wait) reads the level controller again then.
  template <class Fn>
  std::function<void()> withLevel(Fn fn) {
    return [this, fn = std::move(fn)] {
      if (Manager* m = controller()) fn(*m);
    };
  }

  void findLevelController() override {
    if (Manager* m = world().template findObjectOfType<Manager>())
      mainScript = m->template refAs<Manager>();
  }
  DraggableItem* levelItem(GameObject& o) const override { return o.get<Item>(); }
  Ref<Manager> mainScript;
};

}  // namespace fb
