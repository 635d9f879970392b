#pragma once
// The headphone level's draggable item. Holding an item shows where it belongs (its place, a
// hint, the speaker's glow for the grease gun); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/headphone/head_phone_manager.h"

namespace fb::headphone {

class Drag_HeadPhones : public DraggableFor<HeadPhoneManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_HeadPhones";

 protected:
  void pressReactions() override;
  void releaseReactions() override;

 private:
  // Rows whose kind is not "always" only run for an item that names its place.
  bool rowRuns(ItemType kind, bool always = false) const;
};

}  // namespace fb::headphone
