#pragma once
// The game console level's controller: it holds the level's scene objects and counters, and runs
// the steps the scene's buttons call by name (screws, the buttons view and the back view, the
// four outside buttons, the protector stages, the new screws, the next button). The console's
// items and drop targets find it by type when they start.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::console {

class GameConsoleManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "GameConsoleManager";

  // Hints shown and hidden along the repair.
  ObjectRef indicator;  // the general hint ring
  ObjectRef ArrowIndicator;
  ObjectRef camIndicator;
  ObjectRef camArrow;
  ObjectRef smallArrowRight;  // where the new protector goes
  ObjectRef smallArrow;       // the red wire
  ObjectRef smallLeftArrow;   // the blue wire's socket
  ObjectRef upperWireArrow;   // the blue wire, once the red one is in

  // Pieces that are moved or take placed parts.
  ObjectRef tray;          // the first broken parts go into it; the first new parts hang on it
  ObjectRef newTray;       // brings the first new parts
  ObjectRef nailTray;      // the screw tray
  ObjectRef CameraInside;  // the placed screws of the screw tray hang on it
  ObjectRef brokenMoreTray;
  ObjectRef newbrokenMoreTray;
  ObjectRef newBackMov;  // the new back, slid in once both wires are in
  ObjectRef newProtector;
  ObjectRef newLens;

  // Objects whose colliders open a step.
  ObjectRef cameraBack;
  ObjectRef redEnd;
  ObjectRef blueEnd;
  ObjectRef switchFront;
  ObjectRef newProtectorCollidee;
  ObjectRef newFirsstColl;
  ObjectRef newLensCOll;
  ObjectRef switchtoBtnsCOll;
  ObjectRef switchtoBackCOll;

  // Views and buttons.
  ObjectRef nextBtn;
  ObjectRef MainObj;
  ObjectRef ButtonsObj;
  ObjectRef backObj;

  // Groups.
  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> NewTrayColl;
  std::vector<ObjectRef> Nuts;
  std::vector<ObjectRef> CollNailTray;
  std::vector<ObjectRef> OutsideButtons;
  std::vector<ObjectRef> InsideButtons;  // InsideButtons[i] shows once OutsideButtons[i] is done
  std::vector<ObjectRef> brokenMore;
  std::vector<ObjectRef> TrayBrokenMore;
  std::vector<ObjectRef> newMoreColl;
  std::vector<ObjectRef> Protectors;     // the old protector's three stages
  std::vector<ObjectRef> NewProtectors;  // the new protector's stages 1 and 2 are shown
  std::vector<ObjectRef> NewNuts;

  // Counters; they only ever go up.
  int32_t countBtns = 0;
  int32_t completedNut = 0;
  int32_t newcompletedNut = 0;

  ObjectRef EndParticle;  // carries the completion ParticleEffect

  // Filled by the scene, read by nothing in this level.
  ObjectRef solderingGun;
  ObjectRef newBack;
  ObjectRef buffer;
  ObjectRef FrontCamera;
  ObjectRef TakePhotoSwitch;
  ObjectRef PhotoObj;
  ObjectRef MainBg;
  ObjectRef ball;
  ObjectRef camera;
  ObjectRef cameraBtn;
  ObjectRef footballImage;
  std::vector<ObjectRef> solderingParts;
  std::vector<ObjectRef> bufferGrunches;
  std::vector<ObjectRef> TrayBrokenMorebrokenMore;
  std::vector<ObjectRef> newTraymore;
  std::vector<ObjectRef> Arrayofthreads;
  std::vector<ObjectRef> threadsList;

  void start() override;
  void reflect(Reflect& r) override;

  // The old protector comes off in three taps; the new one slides in after the third.
  void FullProtector();
  void FirstQuarterProtector();
  void HAlfProtector();
  // The new protector, once in place, is pressed on in two taps.
  void NewFirstProtector();
  void New2();
  // Outside button `index` is pressed in; its inside pair shows. The fourth opens the back view.
  void OutSidePressedButtons(int32_t index);
  void SwitchToButtons();
  void SwitchToBack();
  // Screw `index` of Nuts backs out; the fourth frees the back cover.
  void NutMoved(int32_t index);
  // New screw `index` of NewNuts goes in; the fourth ends the level.
  void NewNutMoved(int32_t index);
  // Back to the gadget selection.
  void Next();
  // The level's last step: shows the next button and unlocks the headphones.
  void NextButton();

 private:
  void screwOut();
  void newScrewIn();
  void taskComplete();
  // Entry `index` of `group`, or an empty reference when the group has none there.
  static ObjectRef member(const std::vector<ObjectRef>& group, int32_t index);
};

}  // namespace fb::console
