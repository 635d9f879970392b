#pragma once
// The drone camera level's draggable item. Holding an item shows where it belongs (its place, a
// hint arrow, a tool's hint animations, a tray sliding in); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/drone/drone_manager.h"

namespace fb::drone {

class Drag_Drone : public DraggableFor<DroneManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Drone";

 protected:
  void pressReactions() override;
  void releaseReactions() override;

 private:
  // Rows whose kind is not "always" only run for an item that names its place.
  bool rowRuns(ItemType kind, bool always = false) const;
};

}  // namespace fb::drone
