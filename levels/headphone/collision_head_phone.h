#pragma once
// The headphone level's drop target: the bin for the old ear pads, the old speaker the key
// remover pries out, the seat the grease gun greases, the new speaker's place and the places of
// the new pads.
#include <functional>
#include <string_view>

#include "core/drop_target.h"
#include "levels/headphone/drag_head_phones.h"
#include "levels/headphone/head_phone_manager.h"

namespace fb::headphone {

class CollisionHeadPhone : public DropTargetFor<HeadPhoneManager, Drag_HeadPhones> {
 public:
  static constexpr std::string_view kTypeName = "CollisionHeadPhone";

  ObjectRef ShowerParticles;  // set by the scene; this level plays no shower

  void reflect(Reflect& r) override;

  // The check after a new part is placed: once every place has its part the tray leaves and
  // the level ends.
  void Buttons();
  // Half a second on: the next button, the drone camera's unlock, the settings button gone.
  void NextButton();
  // Slide the new-parts tray, or the second one, in. Nothing in this level calls them.
  void NewTray();
  void NewTrayMore();

 protected:
  void enterReactions(DraggableItem& item) override;

 private:
  // Entering items, in the order of the repair's end and its start.
  void NewPartsColl(DraggableItem& item);
  void NewLensCollider(DraggableItem& item);
  void NewProColl(DraggableItem& item);
  void brokeKeys(DraggableItem& item);
  void greeseColl(DraggableItem& item);
};

}  // namespace fb::headphone
