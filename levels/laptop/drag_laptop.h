#pragma once
// The laptop level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow or ring, the tool's hint animations); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/laptop/laptop_manager.h"

namespace fb::laptop {

class Drag_LAPTOP : public DraggableFor<LAPTOPManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_LAPTOP";
  using Reaction = ItemReaction<Drag_LAPTOP, LAPTOPManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }

 private:
  static std::span<const Reaction> reactions();
  void enableOwnAnimator();
};

}  // namespace fb::laptop
