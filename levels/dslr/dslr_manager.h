#pragma once
// The DSLR level's controller: it holds the level's scene objects and counters, and runs the
// steps the scene's buttons call by name (screws, front switch, photo switch, camera button,
// next button). The camera's items and drop targets find it by type when they start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::dslr {

class DSLRManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DSLRManager";

  ObjectRef cameraBack;  // the back cover; draggable once the fourth screw is out
  ObjectRef indicator;
  ObjectRef ArrowIndicator;
  ObjectRef tray;     // broken parts are parented to it
  ObjectRef newTray;  // the new parts
  ObjectRef redEnd;
  ObjectRef blueEnd;
  ObjectRef solderingGun;
  ObjectRef newBack;
  ObjectRef buffer;
  ObjectRef nailTray;
  ObjectRef CameraInside;  // the opened camera; screws are parented to it
  ObjectRef FrontCamera;
  ObjectRef switchFront;
  ObjectRef SettingBtn;
  ObjectRef camIndicator;
  ObjectRef camArrow;
  ObjectRef smallArrow;      // hint for the red wire
  ObjectRef smallLeftArrow;  // hint for the blue wire
  ObjectRef newLens;
  ObjectRef newLensCOll;  // the new lens's drop target, opened once the old lens is off
  ObjectRef TakePhotoSwitch;
  ObjectRef PhotoObj;
  ObjectRef MainBg;
  ObjectRef camera;  // what the camera button moves
  ObjectRef cameraBtn;
  ObjectRef nextBtn;

  std::vector<ObjectRef> Arrayofthreads;  // objects carrying the wire attachers
  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> NewTrayColl;
  std::vector<ObjectRef> Nuts;  // the back cover's screws
  std::vector<ObjectRef> solderingParts;
  std::vector<ObjectRef> bufferGrunches;
  std::vector<ObjectRef> CollNailTray;

  int32_t completedNut = 0;  // screws taken out so far
  ObjectRef EndParticle;     // carries the completion ParticleEffect

  void start() override;
  void reflect(Reflect& r) override;

  // Pressed screw `index` of Nuts: it turns out and fades; the fourth frees the cover.
  void NutMoved(int32_t index);
  // Takes the wires away and turns the camera round to its front.
  void SwitchToFront();
  void SwitchToTakePhoto();
  // Swings the camera up for its photo; the level ends when it gets there.
  void CameraButton();
  // The level's last step: shows the next button and unlocks the smart watch.
  void NextButton();
  // Back to the gadget selection.
  void Next();

 private:
  void screwOut();
  void removeWires();
};

}  // namespace fb::dslr
