#include "core/audio_manager.h"

namespace fb {

void Sound::reflect(Reflect& r) {
  r.field("name", name);
  r.field("clip", clip, {.asset = FieldAsset::AudioClip});
  r.field("volum", volum);
  r.field("loop", loop);
  r.field("playOnAwake", playOnAwake);
}

void AudioManager::reflect(Reflect& r) {
  r.structList("sounds", sounds);
  r.field("isSoundMute", isSoundMute);
  // Scenes may play or stop an effect by its name, and silence them all.
  r.method("Play", &AudioManager::Play);
  r.method("Stop", &AudioManager::Stop);
  r.method("KillAllSounds", &AudioManager::KillAllSounds);
}

void AudioManager::awake() {
  // A copy in a later scene (the menu is loaded again on every way home) removes itself, so the
  // first service's registry, mute flag and running music carry over.
  if (AudioManager* first = instance.get(); first && first != this) {
    world().destroy(object().ref());
    return;
  }
  instance = refAs<AudioManager>();
  object().keepAcrossLoads();
  for (size_t i = 0; i < sounds.size(); ++i) {
    Sound& s = sounds[i];
    auto& player = object().add<AudioPlayer>();
    player.clip = s.clip;
    player.volume = s.volum;
    player.loop = s.loop;
    player.playOnAwake = s.playOnAwake;
    if (i < 2) {
      player.trace = AudioPlayer::Trace::Music;
      player.label = std::to_string(i);
    } else {
      player.trace = AudioPlayer::Trace::Effect;
      player.label = s.name;
    }
    s.source = player.refAs<AudioPlayer>();
    if (s.playOnAwake) player.play();
  }
}

Sound* AudioManager::find(std::string_view name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  world().log().game("Sound " + std::string(name) + " not found");
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  Sound* s = find(name);
  if (!s || isSoundMute) return;
  if (AudioPlayer* p = s->source.get()) p->play();
}

void AudioManager::Stop(std::string_view name) {
  if (Sound* s = find(name))
    if (AudioPlayer* p = s->source.get()) p->stop();
}

AudioPlayer* AudioManager::music(size_t entry) const {
  return entry < sounds.size() ? sounds[entry].source.get() : nullptr;
}

void AudioManager::BgController(bool play) {
  if (play) {
    if (AudioPlayer* p = music(world().activeScene() == 0 ? 0 : 1)) p->play();
    return;
  }
  if (AudioPlayer* p = music(0)) p->stop();
  if (AudioPlayer* p = music(1)) p->stop();
}

void AudioManager::KillAllSounds() {
  for (size_t i = 2; i < sounds.size(); ++i)
    if (AudioPlayer* p = sounds[i].source.get()) p->stop();
}

}  // namespace fb
