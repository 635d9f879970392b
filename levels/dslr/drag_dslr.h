#pragma once
// The DSLR level's draggable item. Holding an item shows where it belongs (its spot, a hint
// arrow, the tool's hint animations); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/dslr/dslr_manager.h"

namespace fb::dslr {

class Drag_DSLR : public DraggableFor<DSLRManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_DSLR";
  using Reaction = ItemReaction<Drag_DSLR, DSLRManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }

 private:
  static std::span<const Reaction> reactions();
};

}  // namespace fb::dslr
