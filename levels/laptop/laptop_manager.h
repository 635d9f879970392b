#pragma once
// The laptop level's controller: it holds the level's scene objects and the screw counter, and
// runs the steps the scene's buttons call by name (opening the lid, turning the laptop over,
// the six screws, greasing, the front camera and its photo, the next button). The laptop's
// items and drop targets find it by type when they start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::laptop {

class LAPTOPManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LAPTOPManager";

  // Views.
  ObjectRef mainLaptop;      // the closed laptop
  ObjectRef KeyboardLaptop;  // the opened laptop, keyboard up
  ObjectRef BatteryLId;      // the laptop turned over: the bottom cover and what is under it
  ObjectRef FrontCamera;     // the front with its camera; slides in from above
  ObjectRef PhotoObj;        // what the camera sees
  ObjectRef MainBg;

  // Hints.
  ObjectRef indicator;
  ObjectRef LidIndicator;
  ObjectRef ArrowIndicator;
  ObjectRef camIndicator;
  ObjectRef camArrow;
  ObjectRef ssDArrow;
  ObjectRef plateIndic;
  ObjectRef injectArrow;
  ObjectRef smallArrow;      // hint for the red wire
  ObjectRef smallLeftArrow;  // hint for the blue wire

  // Pieces that move or take placed parts.
  ObjectRef backColl;  // the bottom cover; the new battery is fixed to it
  ObjectRef tray;      // the new keys
  ObjectRef newTray;   // the new parts
  ObjectRef buffer;
  ObjectRef nailTray;  // the screws that go back in
  ObjectRef CameraInside;
  ObjectRef newKeyColl;  // holds the new keys once they are in
  ObjectRef brokenTray;  // holds the broken parts, and the new parts once they are in
  ObjectRef rustRemover;
  ObjectRef newSSD;
  ObjectRef greaseGun;
  ObjectRef newPlate;  // also holds the screws once they are back in
  ObjectRef Inject;
  ObjectRef greeeseParticle;
  ObjectRef newLens;
  ObjectRef camera;  // what the camera button moves

  // Objects whose collider or animator opens a step.
  ObjectRef redEnd;
  ObjectRef blueEnd;
  ObjectRef newBack;
  ObjectRef switchFront;
  ObjectRef switchtolidabattery;
  ObjectRef fan;
  ObjectRef SSD;
  ObjectRef SSDcollider;
  ObjectRef processorplate;
  ObjectRef plateColl;
  ObjectRef greese;
  ObjectRef newPLateColl;
  ObjectRef newLensCOll;

  // Buttons.
  ObjectRef cameraBtn;
  ObjectRef nextBtn;

  std::vector<ObjectRef> Arrayofthreads;  // objects carrying the wire attachers

  // Groups.
  std::vector<ObjectRef> BrokenKeys;
  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> NewTrayColl;
  std::vector<ObjectRef> Nuts;            // the bottom cover's six screws
  std::vector<ObjectRef> solderingParts;  // the screw holes
  std::vector<ObjectRef> bufferGrunches;
  std::vector<ObjectRef> CollNailTray;  // the new keys' slots
  std::vector<ObjectRef> Rusts;

  int32_t completedNut = 0;  // screws taken out so far
  ObjectRef EndParticle;     // carries the completion ParticleEffect

  // Filled by the scene; the level's code does not use them.
  ObjectRef cameraBack;
  ObjectRef solderingGun;
  ObjectRef rust;
  ObjectRef TakePhotoSwitch;
  ObjectRef ball;
  ObjectRef footballImage;
  std::vector<ObjectRef> threadsList;

  void start() override;
  void reflect(Reflect& r) override;

  // The closed laptop opens to its keyboard.
  void MainLaptop();
  // The keyboard view turns over to the bottom cover.
  void BatteryLid();
  // Pressed screw `index` of Nuts: it turns out and fades; the sixth frees the bottom cover.
  void NutMoved(int32_t index);
  // Takes the wires away and brings the laptop's front with its camera.
  void SwitchToFront();
  void SwitchToTakePhoto();
  // Takes the photo: the level is done at the press.
  void CameraButton();
  // Greases the new plate, sends the gun away, puts the cover back and brings the screws.
  void InjectionGreese();
  // Back to the gadget selection.
  void Next();

 private:
  void completeStep();
  void screwOut();
  void removeWires();
};

}  // namespace fb::laptop
