#pragma once
// The game console level's draggable item. Holding an item shows where it belongs (its place,
// a hint arrow, the tray it goes into); letting go undoes that.
#include <string_view>

#include "core/draggable_item.h"
#include "levels/console/game_console_manager.h"

namespace fb::console {

class Drag_GameConsole : public DraggableFor<GameConsoleManager> {
 public:
  static constexpr std::string_view kTypeName = "Drag_GameConsole";

 protected:
  void pressReactions() override;
  void releaseReactions() override;

 private:
  // Rows whose kind is not "always" only run for an item that names its place.
  bool rowRuns(ItemType kind, bool always = false) const;
};

}  // namespace fb::console
