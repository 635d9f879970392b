#include "platform/audio/audio.h"

namespace fb {

void AudioLibrary::add(AudioClip clip) {
  auto found = clips_.find(clip.id);
  if (found != clips_.end()) {
    // Replace in place so pointers handed out by find() stay valid and see the new sound.
    *found->second = std::move(clip);
    return;
  }
  std::string id = clip.id;
  clips_.emplace(std::move(id), std::make_unique<AudioClip>(std::move(clip)));
}

const AudioClip* AudioLibrary::find(const std::string& id) const {
  auto found = clips_.find(id);
  return found == clips_.end() ? nullptr : found->second.get();
}

}  // namespace fb
