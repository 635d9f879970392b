#pragma once
// The mobile level's controller: it holds the level's scene objects and runs the steps the
// scene's buttons call by name (the old protector's pieces, the new protector's pieces, the
// display and photo switches, the camera button, the next button). The phone's items and drop
// targets find it by type when they start.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::mobile {

class MOBILEManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MOBILEManager";

  ObjectRef indicator;
  ObjectRef ArrowIndicator;
  ObjectRef tray;     // broken parts and new parts are parented to it
  ObjectRef newtray;  // brings the new parts
  ObjectRef battery;  // the old battery; it wakes when the new parts are in
  ObjectRef backSide;
  ObjectRef newBattery;
  ObjectRef SwitchPhoto;
  ObjectRef TakePhoto;  // the photo view
  ObjectRef cameraBtn;
  ObjectRef mobile;      // what the camera button moves
  ObjectRef batterColl;  // the old battery's drop target
  ObjectRef newProtector;
  ObjectRef smallArrowRight;
  ObjectRef newFirsstColl;  // the new protector's first tab
  ObjectRef newProtectorCollidee;
  ObjectRef MainBelts;      // the front view
  ObjectRef DisplayRemove;  // the display-removal view
  ObjectRef SwitchColl;     // the display switch
  ObjectRef smallLeftArrow;
  ObjectRef nextBtn;

  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> NewTrayColl;
  std::vector<ObjectRef> CollNailTray;  // the group the new parts count
  std::vector<ObjectRef> NewTray;       // the new parts
  std::vector<ObjectRef> Protectors;    // the old protector's three pieces
  std::vector<ObjectRef> NewProtectors;

  ObjectRef EndParticle;  // carries the completion ParticleEffect

  void start() override;
  void reflect(Reflect& r) override;

  // The old protector comes off in three presses; the new one slides in after the third.
  void FullProtector();
  void FirstQuarterProtector();
  void HAlfProtector();
  // Two presses settle the new protector; the second opens the display switch.
  void NewFirstProtector();
  void New2();
  void SwitchToDisplay();
  void SwitchToPhoto();
  // Raises the phone for its photo; the level ends when it gets there.
  void CameraButton();
  // Back to the gadget selection.
  void Next();
  // The level's last step: shows the next button and unlocks the laptop.
  void NextButton();

 private:
  // A protector piece by its index; an index the scene does not fill is skipped with a warning.
  ObjectRef piece(const std::vector<ObjectRef>& pieces, size_t index, std::string_view what);
};

}  // namespace fb::mobile
