#pragma once
// The mobile level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow or ring, the tool's hint animations); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/mobile/mobile_manager.h"

namespace fb::mobile {

class Drag_Mobile : public DraggableFor<MOBILEManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Mobile";

 protected:
  void pressReactions() override;
  void releaseReactions() override;
  bool sortingOrderFirst() const override { return true; }

 private:
  // Rows whose kind is not "always" only run for an item that names its spot.
  bool rowRuns(ItemType kind, bool always = false) const;
  void setOwnAnimator(bool enabled);
  // For belt items: their spot's picture and hint animation follow the hold.
  void showSpotPicture(bool shown);
};

}  // namespace fb::mobile
