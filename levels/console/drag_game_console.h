#pragma once
// The game console level's draggable item. Holding an item shows where it belongs (its place,
// a hint arrow, the tray it goes into); letting go undoes that.
#include <span>
#include <string_view>

#include "core/draggable_item.h"
#include "core/item_reactions.h"
#include "levels/console/game_console_manager.h"

namespace fb::console {

class Drag_GameConsole : public DraggableFor<GameConsoleManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_GameConsole";
  using Reaction = ItemReaction<Drag_GameConsole, GameConsoleManager>;

 protected:
  void pressReactions() override { runReactions(*this, reactions(), &Reaction::press); }
  void releaseReactions() override { runReactions(*this, reactions(), &Reaction::release); }

 private:
  static std::span<const Reaction> reactions();
};

}  // namespace fb::console
