#pragma once
// Plays clips through OpenAL (OpenAL Soft on the desktop, emscripten's Web Audio OpenAL on the
// web).
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace fb {

class OpenAlAudioDevice : public AudioDevice {
 public:
  // Opens the default output; nothing when there is no sound device.
  static std::unique_ptr<OpenAlAudioDevice> open();
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  int play(const AudioClip& clip, float volume, bool loop) override;
  void stop(int voice) override;
  bool isPlaying(int voice) const override;
  void setVolume(int voice, float volume) override;
  void update(float realSeconds) override;
  void setPaused(bool paused) override;

 private:
  struct Handles;  // the OpenAL device and context, kept out of this header
  struct Buffer {
    unsigned name = 0;
    const int16_t* data = nullptr;  // what it was made from, to notice a replaced clip
    size_t count = 0;
  };
  struct Playing {
    int voice = -1;
    unsigned source = 0;
  };
  // A looping voice of a clip whose sound is still to come (the web build's clips arrive after
  // the menu shows): it counts as playing and sounds from the frame its sound is there. The
  // library replaces a clip in place, so the pointer stays good.
  struct Waiting {
    int voice = -1;
    const AudioClip* clip = nullptr;
    float volume = 1;
  };

  explicit OpenAlAudioDevice(std::unique_ptr<Handles> handles);
  unsigned bufferFor(const AudioClip& clip);
  unsigned freeSource();
  void reclaimFinished();
  const Playing* findVoice(int voice) const;
  bool start(int voice, const AudioClip& clip, float volume, bool loop);
  void startArrived();

  std::unique_ptr<Handles> handles_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::vector<unsigned> retiredBuffers_;  // from replaced clips; freed with the device
  std::vector<unsigned> idleSources_;
  std::vector<Playing> playing_;  // oldest first
  std::vector<Waiting> waiting_;
  int nextVoice_ = 0;
  int sourceCount_ = 0;
};

// The game's audio device: OpenAL, or, when muted or when there is no sound device, the
// headless device (it keeps track of what would be playing) after one log line saying so.
std::unique_ptr<AudioDevice> openAudioDevice(bool mute, std::function<void(std::string_view)> log);

}  // namespace fb
