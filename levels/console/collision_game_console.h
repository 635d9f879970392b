#pragma once
// The game console level's drop target: the bins the back cover, the old lens and its cap go
// into, the tray pockets and board places of both groups of parts, the wire sockets, the screw
// holes of the new back and the new protector's place.
#include <functional>
#include <string_view>

#include "core/drop_target.h"
#include "levels/console/drag_game_console.h"
#include "levels/console/game_console_manager.h"

namespace fb::console {

class CollisionGameConsole : public DropTargetFor<GameConsoleManager, Drag_GameConsole> {
 public:
  static constexpr std::string_view kTypeName = "CollisionGameConsole";

  ObjectRef ShowerParticles;  // a particle effect the scene may give; this level plays none

  void reflect(Reflect& r) override;

  // Slide the new-parts trays in, a second after the full tray has left.
  void NewTray();
  void NewTrayMore();

 protected:
  void enterReactions(DraggableItem& item) override;

 private:
  // Entering items, in the order of the repair.
  void collision(DraggableItem& item);
  void BrokenTrayParts(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void RedColl(DraggableItem& item);
  void BlueColl(DraggableItem& item);
  void NailTrayColl(DraggableItem& item);
  void LensColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewProColl(DraggableItem& item);
  void brokenMoreColl(DraggableItem& item);
  void NewMOreColl(DraggableItem& item);

  // Completion checks after a counted placement.
  void DelayNewParts();
  void DelayNewPartsMore();
  void Buttons();
  void NailsPlaced();
  void WireMore();

  // Every placement hands the item this target's draw order a second later.
  void changeLayerOf(DraggableItem& item);
};

}  // namespace fb::console
