#pragma once
// The DSLR level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow, the tool's hint animations); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/dslr/dslr_manager.h"

namespace fb::dslr {

class Drag_DSLR : public DraggableFor<DSLRManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_DSLR";

 protected:
  void pressReactions() override;
  void releaseReactions() override;

 private:
  // Rows whose kind is not "always" only run for an item that names its spot.
  bool rowRuns(ItemType kind, bool always = false) const;
};

}  // namespace fb::dslr
