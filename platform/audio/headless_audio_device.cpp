#include "platform/audio/audio.h"

namespace fb {

namespace {

// Frame times are float sums (60 × 1/60 is not exactly 1): a one-shot counts as finished once
// less than this is left, far below one sample at any rate we play.
constexpr float kFinishTolerance = 1e-5f;

}  // namespace

int HeadlessAudioDevice::play(const AudioClip& clip, float /*volume*/, bool loop) {
  // Voice numbers are never reused: a player holding a finished voice must not be able to
  // stop a later sound by mistake.
  Voice voice;
  voice.loop = loop;
  voice.remaining = clip.seconds();
  voice.playing = loop || voice.remaining > kFinishTolerance;
  voices_.push_back(voice);
  return static_cast<int>(voices_.size() - 1);
}

void HeadlessAudioDevice::stop(int voice) {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
  voices_[static_cast<size_t>(voice)].playing = false;
}

bool HeadlessAudioDevice::isPlaying(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
  return voices_[static_cast<size_t>(voice)].playing;
}

void HeadlessAudioDevice::setVolume(int /*voice*/, float /*volume*/) {
  // Nothing is heard, so the volume changes nothing about what is playing.
}

void HeadlessAudioDevice::update(float realSeconds) {
  if (!(realSeconds > 0)) return;
  for (Voice& voice : voices_) {
    if (!voice.playing || voice.loop) continue;
    voice.remaining -= realSeconds;
    if (voice.remaining <= kFinishTolerance) {
      voice.remaining = 0;
      voice.playing = false;
    }
  }
}

}  // namespace fb
