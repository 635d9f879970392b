#pragma once
// The drone camera level's draggable item. Holding an item shows where it belongs (its place, a
// hint arrow, a tool's hint animations, a tray sliding in); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/drone/drone_manager.h"

namespace fb::drone {

class Drag_Drone : public DraggableFor<DroneManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Drone";
  using Reaction = ItemReaction<Drag_Drone, DroneManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }

 private:
  static std::span<const Reaction> reactions();
};

}  // namespace fb::drone
