#pragma once
// Turns a sound description into samples.
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "tools/soundmaker/sound_description.h"

namespace fb::soundmaker {

// Renders the description as a mono 16-bit clip at its rate. The same description always
// gives the same samples. Fails (with the reason in error) when the result would clip.
std::optional<AudioClip> render(const SoundDescription& sound, std::string* error);

}  // namespace fb::soundmaker
