#pragma once
// The headphone level's controller: it holds the level's scene objects and counters, runs the
// grease injection and offers the steps the scene's buttons call by name (the cup's screws, the
// control buttons, the views, the injector, the next button). The level's items and drop
// targets find it by type when they start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::headphone {

class HeadPhoneManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "HeadPhoneManager";

  // The grease injection.
  ObjectRef greeeseParticle;  // the grease, grown by scaling while the injector is pushed
  ObjectRef inject;           // the grease gun's plunger
  ObjectRef injectArrow;
  ObjectRef GreeseGun;
  ObjectRef newLens;      // the new speaker, brought in once the seat is greased
  ObjectRef newLensCOll;  // the new speaker's place, opened when the speaker has come in

  // Pieces the drop targets and items move or use as parents.
  ObjectRef SettingBtn;
  ObjectRef speakerUnit;  // the new parts go onto it; it glows while the grease gun is held
  ObjectRef keyRemover;
  ObjectRef tray;
  ObjectRef newTray;
  ObjectRef brokenMoreTray;
  ObjectRef newbrokenMoreTray;

  // Hints.
  ObjectRef indicator;
  ObjectRef ArrowIndicator;
  ObjectRef camIndicator;
  ObjectRef camArrow;
  ObjectRef smallArrow;
  ObjectRef smallLeftArrow;

  // Objects whose colliders open a step.
  ObjectRef cameraBack;
  ObjectRef switchtoBtnsCOll;
  ObjectRef switchtoBackCOll;

  // Views and buttons.
  ObjectRef nextBtn;
  ObjectRef MainObj;
  ObjectRef ButtonsObj;
  ObjectRef backObj;

  std::vector<ObjectRef> NewTrayColl;     // places of the new parts
  std::vector<ObjectRef> Nuts;            // the four screws
  std::vector<ObjectRef> OutsideButtons;  // the worn control buttons ...
  std::vector<ObjectRef> InsideButtons;   // ... and their new ones, pair by index
  std::vector<ObjectRef> NewNuts;         // the four new screws

  int32_t countBtns = 0;
  int32_t completedNut = 0;
  int32_t newcompletedNut = 0;

  ObjectRef EndParticle;  // carries the completion ParticleEffect

  // Filled by the scene, read by nothing in this level.
  ObjectRef redEnd;
  ObjectRef blueEnd;
  ObjectRef solderingGun;
  ObjectRef newBack;
  ObjectRef buffer;
  ObjectRef nailTray;
  ObjectRef CameraInside;
  ObjectRef FrontCamera;
  ObjectRef switchFront;
  ObjectRef upperWireArrow;
  ObjectRef newBackMov;
  ObjectRef newProtector;
  ObjectRef newProtectorCollidee;
  ObjectRef newFirsstColl;
  ObjectRef smallArrowRight;
  ObjectRef TakePhotoSwitch;
  ObjectRef PhotoObj;
  ObjectRef MainBg;
  ObjectRef ball;
  ObjectRef camera;
  ObjectRef cameraBtn;
  ObjectRef footballImage;
  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> solderingParts;
  std::vector<ObjectRef> bufferGrunches;
  std::vector<ObjectRef> CollNailTray;
  std::vector<ObjectRef> brokenMore;
  std::vector<ObjectRef> TrayBrokenMorebrokenMore;
  std::vector<ObjectRef> TrayBrokenMore;
  std::vector<ObjectRef> newTraymore;
  std::vector<ObjectRef> newMoreColl;
  std::vector<ObjectRef> Protectors;
  std::vector<ObjectRef> NewProtectors;
  std::vector<ObjectRef> Arrayofthreads;  // starts empty
  std::vector<ObjectRef> threadsList;

  void start() override;
  void reflect(Reflect& r) override;

  // Control button `index` of OutsideButtons pressed: its new button shows; the fourth opens
  // the way round to the back.
  void OutSidePressedButtons(int32_t index);
  // From the cup's inside to its control buttons.
  void SwitchToButtons();
  // From the control buttons to the cup's back.
  void SwitchToBack();
  // Screw `index` of Nuts taken out; the fourth frees the cup's dial.
  void NutMoved(int32_t index);
  // New screw `index` of NewNuts screwed in; the fourth ends the level.
  void NewNutMoved(int32_t index);
  // Half a second on: shows the next button and unlocks the drone camera.
  void NextButton();
  // The plunger pushes the grease in; the gun leaves and the new speaker comes.
  void InjectionGreese();
  // Back to the gadget selection.
  void Next();

 private:
  void screwOut();
  void newScrewIn();
  void greaseApplied();
  // The new speaker has been taken in by its place (its draggable script is gone).
  bool newSpeakerInPlace() const;
  // Plays the sound every step plays and tells whether the settings panel holds the game.
  static bool swipeAndLocked();
};

}  // namespace fb::headphone
