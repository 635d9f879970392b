#pragma once
// The drone camera level's drop target: where the back cover and the old parts are taken away,
// the new parts' places, the protector's and the new lens's places, and the rust patches and
// scratched areas that fade under the rust remover and the buffer.
#include <functional>
#include <string_view>
#include <vector>

#include "core/drop_target.h"
#include "levels/drone/drag_drone.h"
#include "levels/drone/drone_manager.h"

namespace fb::drone {

class CollisionDrone : public DropTargetFor<DroneManager, Drag_Drone> {
 public:
  static constexpr std::string_view kTypeName = "CollisionDrone";

  void reflect(Reflect& r) override;

  // Slide the new-parts trays in.
  void NewTray();
  void NewTrayMore();

 protected:
  void enterReactions(DraggableItem& item) override;
  void stayReactions(GameObject& staying, DraggableItem* item) override;
  bool logsEntering() const override { return true; }

 private:
  // Entering items.
  void collision(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewProColl(DraggableItem& item);

  // Tools held over a spot.
  void Rust(DraggableItem& tool);
  void BufferGrunch(DraggableItem& tool);

  // The next new part slides in.
  void bringNewPart(size_t index);
};

}  // namespace fb::drone
