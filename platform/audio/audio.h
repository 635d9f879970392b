#pragma once
// Decoded audio clips and the device interface that plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fb {

struct AudioClip {
  std::string id;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  float seconds() const {
    return samples.empty()
               ? 0.0f
               : static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
  }
};

// Plays clips. Voices are small integers handed out by play(); a finished one-shot voice
// reports not playing. Devices run on the main loop only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  virtual bool isPlaying(int voice) const = 0;
  virtual void setVolume(int voice, float volume) = 0;
  // Called once per frame with the real time that passed.
  virtual void update(float realSeconds) = 0;
  // Holds every sound where it is (the game is in the background), or lets them go on.
  virtual void setPaused(bool) {}
  // Whether the samples of a clip are ever heard; a device that only keeps time needs no more
  // than each clip's length.
  virtual bool makesSound() const { return true; }
};

// Plays nothing, but knows exactly what would be playing: a looping clip until stopped, a
// one-shot for its length.
class HeadlessAudioDevice : public AudioDevice {
 public:
  int play(const AudioClip& clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void update(float realSeconds) override;
  bool makesSound() const override { return false; }

 private:
  struct Voice {
    float remaining = 0;
    bool loop = false;
    bool playing = false;
  };
  std::vector<Voice> voices_;
};

// The clips a game can play, by id ("sfx/click", "music/menu").
class AudioLibrary {
 public:
  void add(AudioClip clip);
  const AudioClip* find(const std::string& id) const;
  bool has(const std::string& id) const { return find(id) != nullptr; }
  size_t size() const { return clips_.size(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace fb
