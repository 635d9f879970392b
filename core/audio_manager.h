#pragma once
// The sound service: one process-wide object that owns every effect and both music tracks.
// Entries 0 and 1 of the registry are the menu and level music; the rest are effects by name.
#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb {

struct Sound {
  std::string name;
  std::string clip;
  float volum = 1;
  bool loop = false;
  bool playOnAwake = false;
  Ref<AudioPlayer> source;  // made when the service starts

  void reflect(Reflect& r);
};

class AudioManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AudioManager";

  std::vector<Sound> sounds;
  bool isSoundMute = false;
  static inline Ref<AudioManager> instance;

  void Play(std::string_view name);
  void Stop(std::string_view name);
  void BgController(bool play);
  void KillAllSounds();

  // The music entry's player (0 menu, 1 level), for the loading scene and settings panel.
  AudioPlayer* music(size_t entry) const;

  void awake() override;
  void reflect(Reflect& r) override;

 private:
  Sound* find(std::string_view name);
};

}  // namespace fb
