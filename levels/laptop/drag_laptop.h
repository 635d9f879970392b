#pragma once
// The laptop level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow or ring, the tool's hint animations); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/laptop/laptop_manager.h"

namespace fb::laptop {

class Drag_LAPTOP : public DraggableFor<LAPTOPManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_LAPTOP";

 protected:
  void pressReactions() override;
  void releaseReactions() override;

 private:
  // Rows whose kind is not "always" only run for an item that names its spot.
  bool rowRuns(ItemType kind, bool always = false) const;
  void enableOwnAnimator();
};

}  // namespace fb::laptop
