#pragma once
// The headphone level's draggable item. Holding an item shows where it belongs (its place, a
// hint, the speaker's glow for the grease gun); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/headphone/head_phone_manager.h"

namespace fb::headphone {

class Drag_HeadPhones : public DraggableFor<HeadPhoneManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_HeadPhones";
  using Reaction = ItemReaction<Drag_HeadPhones, HeadPhoneManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }

 private:
  static std::span<const Reaction> reactions();
};

}  // namespace fb::headphone
