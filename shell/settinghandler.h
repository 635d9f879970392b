#pragma once
// The settings panel of the menu and of every level: opening it pauses the game and sets the
// drag lock; it switches the music and the sound effects, closes again or goes home.
#include <cstdint>
#include <string_view>

#include "core/drag_lock.h"
#include "platform/world.h"

namespace fb {

class Settinghandler : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "Settinghandler";

  // The drag lock: true while the panel is open. The repair core declares the flag so that
  // every script can read it; this panel is the only writer.
  static inline bool& isDrag = DragLock::isDrag;

  ObjectRef musicOn;   // shown while the background music plays
  ObjectRef musicOff;  // shown while it is off
  ObjectRef soundOn;   // shown while the sound effects are on
  ObjectRef soundOff;  // shown while they are muted
  ObjectRef Setpanel;  // the panel itself

  void start() override;
  void reflect(Reflect& r) override;

  void SettingPanel();
  void CrossBtn();
  void SoundMusicBtnClicked(int32_t ind);
  void HomeButton();

 private:
  void showMusic(bool on);
  void showSound(bool on);
};

}  // namespace fb
