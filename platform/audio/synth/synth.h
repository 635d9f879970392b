#pragma once
// Turns a sound description into samples.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/synth/sound_description.h"

namespace fb::soundmaker {

// Renders the description as a mono 16-bit clip at its rate. The same description always
// gives the same samples. Fails (with the reason in error) when the result would clip.
std::optional<AudioClip> render(const SoundDescription& sound, std::string* error);

// How many samples render() makes of the description, without making them: all a device that
// plays nothing needs to know. Fails as render() does on an empty or overlong sound.
std::optional<size_t> renderedSamples(const SoundDescription& sound, std::string* error);

}  // namespace fb::soundmaker
