#include "shell/settinghandler.h"

#include "core/audio_manager.h"
#include "core/scene_ops.h"
#include "shell/scene_flow.h"

namespace fb {

namespace {
constexpr int32_t kMusicToggle = 1;
constexpr int32_t kSoundToggle = 2;

// The music entry of the active scene: the menu music in the menu, the level music elsewhere.
bool sceneMusicPlaying() {
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) return false;
  const AudioPlayer* p = audio->music(world().activeScene() == kMenuScene ? 0 : 1);
  return p && p->isPlaying();
}

bool soundMuted() {
  AudioManager* audio = AudioManager::instance.get();
  return audio && audio->isSoundMute;
}

void setSoundMuted(bool muted) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->isSoundMute = muted;
}

void setMusic(bool play) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->BgController(play);
}
}  // namespace

void Settinghandler::reflect(Reflect& r) {
  r.field("musicOn", musicOn);
  r.field("musicOff", musicOff);
  r.field("soundOn", soundOn);
  r.field("soundOff", soundOff);
  r.field("Setpanel", Setpanel);
  r.method("SettingPanel", &Settinghandler::SettingPanel);
  r.method("CrossBtn", &Settinghandler::CrossBtn);
  r.method("SoundMusicBtnClicked", &Settinghandler::SoundMusicBtnClicked);
  r.method("HomeButton", &Settinghandler::HomeButton);
}

void Settinghandler::showMusic(bool on) {
  if (on) {
    show(musicOn, "musicOn");
    hide(musicOff, "musicOff");
  } else {
    hide(musicOn, "musicOn");
    show(musicOff, "musicOff");
  }
}

void Settinghandler::showSound(bool on) {
  if (on) {
    show(soundOn, "soundOn");
    hide(soundOff, "soundOff");
  } else {
    hide(soundOn, "soundOn");
    show(soundOff, "soundOff");
  }
}

// The pictures follow the sound service's real state, which carries over from earlier scenes.
void Settinghandler::start() {
  showMusic(sceneMusicPlaying());
  showSound(!soundMuted());
}

void Settinghandler::SettingPanel() {
  isDrag = true;
  world().setTimeScale(0);
  show(Setpanel, "Setpanel");
}

void Settinghandler::CrossBtn() {
  playSound("Click");
  isDrag = false;
  world().setTimeScale(1);
  hide(Setpanel, "Setpanel");
}

void Settinghandler::SoundMusicBtnClicked(int32_t ind) {
  if (ind == kSoundToggle) {
    const bool unmute = soundMuted();
    showSound(unmute);
    setSoundMuted(!unmute);
  }
  if (ind == kMusicToggle) {
    const bool stop = sceneMusicPlaying();
    showMusic(!stop);
    setMusic(!stop);
  }
  // Last, so the click is silent when the effects were just muted and heard when switched on.
  playSound("Click");
}

void Settinghandler::HomeButton() {
  isDrag = false;
  world().setTimeScale(1);
  changeSceneViaLoading(kMenuScene);
  playSound("Click");
}

}  // namespace fb
