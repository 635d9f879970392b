#pragma once
// The DSLR level's drop target: the spots where the cover, the parts, the wire ends, the screws
// and the lenses go, and the dirt and solder spots that fade under the buffer and the gun.
#include <functional>
#include <string_view>
#include <vector>

#include "core/drop_target.h"
#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"

namespace fb::dslr {

class CollisionHandler : public DropTargetFor<DSLRManager, Drag_DSLR> {
 public:
  static constexpr std::string_view kTypeName = "CollisionHandler";

  void reflect(Reflect& r) override;

  // Slides the new-parts tray in.
  void NewTray();

 protected:
  void enterReactions(DraggableItem& item) override;
  void stayReactions(GameObject& staying, DraggableItem* item) override;

 private:
  // Entering items, in the order of the repair.
  void collision(DraggableItem& item);
  void BrokenTrayParts(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void RedColl(DraggableItem& item);
  void BlueColl(DraggableItem& item);
  void NailTrayColl(DraggableItem& item);
  void LensColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);

  // Tools held over a spot.
  void SolderingParts(DraggableItem& tool);
  void BufferGrunch(DraggableItem& tool);
  // A faded spot: every spot of its group stops hinting and counts one more.
  static void settleGroup(const std::vector<ObjectRef>& group);
  // A tool whose last spot faded is taken from the player and put aside.
  void putToolAway(DraggableItem& tool, std::function<void()> whenAway);

  // Completion checks after a counted placement.
  void DelayNewParts();
  void WireConnections();
  void NailsPlaced();
};

}  // namespace fb::dslr
