#pragma once
// The draggable item every level shares: the player presses it, drags it and lets go. While held
// it is drawn 50 in front of its neighbours; let go, it glides back home unless a drop target has
// taken it. Home is its place in its parent (a tray), so an item first pressed while its tray
// slides in goes back to where it rests once the tray has arrived. Each level's item class
// (Drag_DSLR, ...) only adds its level controller and its press and release reactions.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/item_kinds.h"
#include "platform/world.h"

namespace fb {

// A callback list without arguments that other scripts may join and leave.
class ItemEvent {
 public:
  using Token = uint32_t;
  Token subscribe(std::function<void()> fn);
  void unsubscribe(Token token);
  bool empty() const { return callbacks_.empty(); }
  void raise();

 private:
  std::vector<std::pair<Token, std::function<void()>>> callbacks_;
  Token next_ = 1;
};

class DraggableItem : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DraggableItem";

  // Fields, in the order the levels declare them (two levels put mySortingOrdder first).
  ObjectRef myMainObj;
  Vec3 screenPoint;  // only its z (0) is read, as the depth of the pointer's world point
  Vec3 offset;
  ItemEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  ObjectRef IndicatorAnim;
  Vec3 Location;
  ItemType itemType = ItemType::notDefine;
  ItemWorking itemWorking = ItemWorking::notDefine;
  int32_t mySortingOrdder = 0;
  bool stop = true;
  bool positionSet = false;
  bool printPos = false;
  std::vector<int32_t> childSortingInd;

  bool handlesPointer() const override { return true; }
  void start() override;
  void onPress() override;
  void onDrag() override;
  void onRelease() override;
  void update() override;
  void reflect(Reflect& r) override;

  // Shared operations for the levels' reactions.
  void revealTarget();
  void concealTarget();
  void startIndicatorAnimations();
  void stopIndicatorAnimations();

 protected:
  // Looks the level controller up by type and keeps it.
  virtual void findLevelController() = 0;
  // The level's press and release reaction tables, keyed by itemType.
  virtual void pressReactions() {}
  virtual void releaseReactions() {}
  // The two levels whose declaration puts mySortingOrdder before the kinds say so here.
  virtual bool sortingOrderFirst() const { return false; }

 private:
  Vec3 pointerWorld() const;
  void setIndicatorAnimators(bool enabled);
  // Home in the space of the parent the item had then: `Location` is its world position as
  // that parent stands now.
  void recordHome();
  bool homeParentIsCurrent() const;
  void followHome();  // Location from the home parent's place now

  Vec3 homeLocal_;
  ObjectRef homeParent_;
};

// The level classes: `main` is the level controller, found by type at start-up.
template <class Manager>
class DraggableFor : public DraggableItem {
 public:
  Manager* controller() const { return main.get(); }

 protected:
  void findLevelController() override {
    if (Manager* m = world().template findObjectOfType<Manager>())
      main = m->template refAs<Manager>();
  }
  Ref<Manager> main;
};

}  // namespace fb
