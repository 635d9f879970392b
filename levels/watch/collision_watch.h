#pragma once
// The smart watch level's drop target: the bin for the old film's, belts', display's and cover's
// leavings, the places of the new film, belts, parts, display and screws, the tray slots, and the
// rust patch that fades under the rust remover and ends the level.
#include <functional>
#include <string_view>

#include "core/drop_target.h"
#include "levels/watch/drag_watch.h"
#include "levels/watch/watch_manager.h"

namespace fb::watch {

class CollisionWatch : public DropTargetFor<WATCHManager, Drag_Watch> {
 public:
  static constexpr std::string_view kTypeName = "CollisionWatch";

 protected:
  void enterReactions(DraggableItem& item) override;
  void stayReactions(GameObject& staying, DraggableItem* item) override;
  bool logsEntering() const override { return true; }

 private:
  // Entering items, in the order of the repair.
  void collision(DraggableItem& item);
  void BrokenTrayParts(DraggableItem& item);
  void NewPartsColl(DraggableItem& item);
  void NailTrayColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewProColl(DraggableItem& item);
  void BeltColl(DraggableItem& item);
  void newBeltsColl(DraggableItem& item);
  void DisplayColl(DraggableItem& item);

  // The rust remover held over the rust patch.
  void Rust(DraggableItem& tool);
  // The patch is clean: the remover is taken from the player and flies off.
  void putRemoverAway(DraggableItem& tool);
  // The remover has gone: the next button, the mobile's unlock key.
  void LevelDone();

  // Completion checks after a counted placement.
  void DelayNewParts();
  void PutBackDisplay();
  void NailsPlaced();

  // A new belt on its place: the hints of that place stop.
  void switchOffPlaceHints(const GameObject& belt);
};

}  // namespace fb::watch
