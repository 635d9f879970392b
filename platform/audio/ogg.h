#pragma once
// Ogg Vorbis in memory, decoded with stb_vorbis.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/audio/audio.h"

namespace fb {

// Decodes a whole Ogg Vorbis file (mono or stereo) to 16-bit samples.
std::optional<AudioClip> decodeOgg(std::span<const uint8_t> bytes, std::string* error);

}  // namespace fb
