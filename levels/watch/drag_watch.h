#pragma once
// The smart watch level's draggable item. Holding an item shows where it belongs (its place, a
// hint arrow, the hint animations of what it works on); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/watch/watch_manager.h"

namespace fb::watch {

class Drag_Watch : public DraggableFor<WATCHManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_Watch";
  using Reaction = ItemReaction<Drag_Watch, WATCHManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }
  // The watch declares mySortingOrdder before the kinds.
  bool sortingOrderFirst() const override { return true; }

 private:
  static std::span<const Reaction> reactions();
  // A new belt shows its place (sprite and pulse, not its area) only while it is held.
  void showPlace(bool shown);
};

}  // namespace fb::watch
