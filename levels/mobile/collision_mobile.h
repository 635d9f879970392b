#pragma once
// The mobile level's drop target: the phone's screen for the new protector, the bins the display
// and the old battery go into, the tray slots of the broken parts, the places of the new parts
// and of the new battery.
#include <functional>
#include <string_view>

#include "core/drop_target.h"
#include "levels/mobile/drag_mobile.h"
#include "levels/mobile/mobile_manager.h"

namespace fb::mobile {

class CollisionMobile : public DropTargetFor<MOBILEManager, Drag_Mobile> {
 public:
  static constexpr std::string_view kTypeName = "CollisionMobile";

  void reflect(Reflect& r) override;

 protected:
  void enterReactions(DraggableItem& item) override;
  // Every collider that comes in is named in the log, matching or not.
  bool logsEntering() const override { return true; }

 private:
  // Entering items, in the order of the repair.
  void NewProColl(DraggableItem& item);
  void DisplayColl(DraggableItem& item);
  void collision(DraggableItem& item);
  void BrokenTrayParts(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewBatteryColl(DraggableItem& item);

  // Completion checks after a counted placement.
  void DelayNewParts();
  void PutBackDisplay();
};

}  // namespace fb::mobile
