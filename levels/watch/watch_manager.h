#pragma once
// The smart watch level's controller: it holds the level's scene objects and the nut counter,
// and runs the steps the scene's presses call by name (the old and the new screen film, the
// display switch, the nuts, the next button). The watch's items and drop targets find it by
// type when they start; the level's last step belongs to the rust patch.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb::watch {

class WATCHManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "WATCHManager";

  ObjectRef indicator;       // the general hint
  ObjectRef ArrowIndicator;  // points to the bin while a cover, the display or a belt is held
  ObjectRef tray;            // the parts tray; placed parts and screws are parented to it
  ObjectRef newtray;
  ObjectRef DisplayNew;  // the new display, slid in once the new parts are in
  ObjectRef backSteel;   // the steel cover; draggable once the eighth nut is out
  ObjectRef Rust;        // the rust patch, opened once the screws are in
  ObjectRef newProtector;
  ObjectRef smallArrowRight;  // hint while the new film is held and laid
  ObjectRef newFirsstColl;    // the first press area of the laid film
  ObjectRef newProtectorCollidee;
  ObjectRef newbelts;       // the holder of the new belts
  ObjectRef collNewBelts;   // its children are the new belts' places
  ObjectRef MainWatch;      // new belts are parented to it
  ObjectRef MainBelts;      // the belt view
  ObjectRef DisplayRemove;  // the display view
  ObjectRef SwitchColl;     // the display switch
  ObjectRef colorfull;      // the lit watch face, faded in once the new belts are on
  ObjectRef smallArrow;
  ObjectRef smallLeftArrow;  // the peeling hint
  ObjectRef nextBtn;
  ObjectRef nailtray;
  ObjectRef rustRemover;

  std::vector<ObjectRef> BrokenTrayParts;
  std::vector<ObjectRef> BrokenParts;
  std::vector<ObjectRef> NewTrayColl;
  std::vector<ObjectRef> Nuts;  // the steel cover's nuts
  std::vector<ObjectRef> CollNailTray;
  std::vector<ObjectRef> Protectors;     // the old film's three stages, pressed in turn
  std::vector<ObjectRef> NewProtectors;  // the new film's four stages
  std::vector<ObjectRef> belts;          // the old belts
  std::vector<ObjectRef> upperBelts;     // hints of the upper belt place
  std::vector<ObjectRef> LowerBelts;     // hints of the lower belt place

  int32_t completedNut = 0;  // nuts taken out so far
  ObjectRef EndParticle;     // carries the completion ParticleEffect

  void start() override;
  void reflect(Reflect& r) override;

  // The old film comes off in three presses; then the new film slides in.
  void FullProtector();
  void FirstQuarterProtector();
  void HAlfProtector();
  // The new film is pressed down in three presses; then the old belts can come off.
  void NewFirstProtector();
  void New2();
  void New4();
  // From the belt view to the display view.
  void SwitchToDisplay();
  // Pressed nut `index` of Nuts: it drops out and fades; the eighth frees the steel cover.
  void NutMoved(int32_t index);
  // Back to the gadget selection.
  void Next();

 private:
  void nutOut();
};

}  // namespace fb::watch
