#pragma once
// The drone camera level's controller: it holds the level's scene objects and counters, runs the
// steps the scene's buttons call by name (the nuts, the new nuts, the grease injector, the view
// switches, the drone's outside buttons, the next button), spins the propellers in the flying
// view and makes the drone take off at the end. The drone's items and drop targets find it by
// type when they start. The drone is the last gadget: finishing it unlocks nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::drone {

class DroneManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DroneManager";

  ObjectRef greeeseParticle;  // the grease, grown to full size while greasing
  ObjectRef inject;           // the grease injector; pressing it greases
  ObjectRef injectArrow;
  ObjectRef speakerUnit;  // animated while a grease item is held
  ObjectRef GreeseGun;    // leaves once the grease is in
  ObjectRef cameraBack;   // the camera's back cover; free once the fourth nut is out
  ObjectRef indicator;
  ObjectRef ArrowIndicator;
  ObjectRef tray;     // the old parts' tray, slides in when an old part is picked up
  ObjectRef newTray;  // slid in by the drop targets' NewTray
  ObjectRef buffer;
  ObjectRef switchFront;
  ObjectRef brokenMoreTray;
  ObjectRef newbrokenMoreTray;  // slid in by the drop targets' NewTrayMore
  ObjectRef camIndicator;
  ObjectRef camArrow;
  ObjectRef smallArrow;      // hint for a red wire
  ObjectRef smallLeftArrow;  // hint for a blue wire
  ObjectRef newLens;
  ObjectRef newLensCOll;  // the new lens's drop target
  ObjectRef nextBtn;
  ObjectRef MainObj;     // the drone on the bench
  ObjectRef ButtonsObj;  // the drone's buttons
  ObjectRef switchtoBtnsCOll;
  ObjectRef backObj;  // the flying view; its first child holds the propellers
  ObjectRef switchtoBackCOll;

  std::vector<ObjectRef> BrokenTrayParts;  // the rust patches
  std::vector<ObjectRef> NewTrayColl;      // the new parts' places
  std::vector<ObjectRef> Nuts;
  std::vector<ObjectRef> bufferGrunches;  // the scratched areas
  std::vector<ObjectRef> CollNailTray;    // opened once the new lens is in
  std::vector<ObjectRef> OutsideButtons;
  std::vector<ObjectRef> InsideButtons;  // indexed like OutsideButtons
  std::vector<ObjectRef> newMoreColl;    // the new parts, brought in one at a time

  int32_t countBtns = 0;        // outside buttons pressed so far
  int32_t completedNut = 0;     // nuts taken out so far
  int32_t newcompletedNut = 0;  // new nuts put in so far
  std::vector<ObjectRef> NewNuts;
  ObjectRef EndParticle;  // carries the completion ParticleEffect
  float speed = 0;        // propeller turn per frame, in degrees

  void start() override;
  void update() override;
  void reflect(Reflect& r) override;

  // Outside button `index` is pressed in; after the fourth the flying view can be opened.
  void OutSidePressedButtons(int32_t index);
  // From the drone on the bench to its buttons.
  void SwitchToButtons();
  // From the buttons to the flying view; a second later the drone takes off.
  void SwitchToBack();
  void DroneFly();
  // Nut `index` comes out; the fourth frees the back cover.
  void NutMoved(int32_t index);
  // New nut `index` goes in; the fourth ends the level.
  void NewNutMoved(int32_t index);
  void InjectionGreese();
  // Back to the gadget selection.
  void Next();
  // The level's last step: the next button.
  void NextButton();

  // Is the new lens on its mount (taken in and locked by its place)?
  bool newLensInPlace() const;

 private:
  void spinPropellers();
  void nutOut();
  void newNutIn();
  void takeOffWhenUnlocked();
  void taskComplete();
};

}  // namespace fb::drone
