#pragma once
// The pop-up the back key opens: Yes quits the application, No closes it again. Its click
// plays on its own sound player, so muting the sound effects does not silence it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb {

class ExitPopUp : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ExitPopUp";

  ObjectRef ExitPopBg;                          // the pop-up with its Yes and No buttons
  ObjectRef blackTexture;                       // the dark backdrop behind it
  std::vector<ObjectRef> arrayOfButtonsToHide;  // hidden while the pop-up shows
  Ref<AudioPlayer> audioSource;                 // the pop-up's own sound player
  std::string buttonClickSound;                 // clip id of the click

  void start() override;
  void update() override;
  void reflect(Reflect& r) override;

  void YesButton();
  void NoButton();

 private:
  void playClick();
};

}  // namespace fb
