#pragma once
// The smart watch level's draggable item. Holding an item shows where it belongs (its place, a
// hint arrow, the hint animations of what it works on); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/watch/watch_manager.h"

namespace fb::watch {

class Drag_Watch : public DraggableFor<WATCHManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Watch";

 protected:
  void pressReactions() override;
  void releaseReactions() override;
  // The watch declares mySortingOrdder before the kinds.
  bool sortingOrderFirst() const override { return true; }

 private:
  // Rows whose kind is not "always" only run for an item that names its place.
  bool rowRuns(ItemType kind, bool always = false) const;
  // A new belt shows its place (sprite and pulse, not its area) only while it is held.
  void showPlace(bool shown);
};

}  // namespace fb::watch
