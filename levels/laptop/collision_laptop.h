#pragma once
// The laptop level's drop target: the broken keys and the new keys' slots, the bins and places
// under the bottom cover, the wire sockets, the drive slot, the plate and grease spots, the
// screw holes, and the dirt and rust spots that fade under the buffer and the rust remover.
#include <functional>
#include <string_view>
#include <vector>

#include "core/drop_target.h"
#include "levels/laptop/drag_laptop.h"
#include "levels/laptop/laptop_manager.h"

namespace fb::laptop {

class CollisionLaptop : public DropTargetFor<LAPTOPManager, Drag_LAPTOP> {
 public:
  static constexpr std::string_view kTypeName = "CollisionLaptop";

  ObjectRef ShowerParticles;  // set by the scene; the laptop does not use it

  void reflect(Reflect& r) override;

  // Slides the new-parts tray in.
  void NewTray();

 protected:
  void enterReactions(DraggableItem& item) override;
  void stayReactions(GameObject& staying, DraggableItem* item) override;

 private:
  // Entering items, by the reaction they ask for.
  void BrokenTrayParts(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void RedColl(DraggableItem& item);
  void BlueColl(DraggableItem& item);
  void NailTrayColl(DraggableItem& item);
  void LensColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewProColl(DraggableItem& item);
  void BeltColl(DraggableItem& item);
  void DisplayColl(DraggableItem& item);
  void NewKeysColl(DraggableItem& item);
  void plateColl(DraggableItem& item);
  void newPlateColl(DraggableItem& item);
  void greeseColl(DraggableItem& item);
  // The key remover touching a broken key: the key pops off and falls away.
  void brokeKeys(DraggableItem& remover);

  // Tools held over a spot.
  void BufferGrunch(DraggableItem& tool);
  void Rust(DraggableItem& tool);
  // A faded spot: every spot of its group stops hinting and counts one more.
  static void settleGroup(const std::vector<ObjectRef>& group);

  // Completion checks after a counted placement, and the level's last step.
  void BatteryLid();
  void DelayNewParts();
  void WireConnections();
  void NailsPlaced();
  void NextButton();

  void completeStep();
};

}  // namespace fb::laptop
