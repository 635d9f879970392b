#pragma once
// The mobile level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow or ring, the tool's hint animations); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/mobile/mobile_manager.h"

namespace fb::mobile {

class Drag_Mobile : public DraggableFor<MOBILEManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Mobile";
  using Reaction = ItemReaction<Drag_Mobile, MOBILEManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }
  bool sortingOrderFirst() const override { return true; }

 private:
  static std::span<const Reaction> reactions();
  // For belt items: their spot's picture and hint animation follow the hold.
  void showSpotPicture(bool shown);
};

}  // namespace fb::mobile
