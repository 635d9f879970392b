#pragma once
// RIFF/WAVE in memory: PCM 8- or 16-bit, mono or stereo.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace fb {

// Decodes a WAV file's bytes. On failure returns nothing and, when error is given, says why
// ("data chunk runs past the end of the file"). Never reads outside the bytes.
std::optional<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string* error);

// A 16-bit PCM WAV file holding the clip's samples.
std::vector<uint8_t> encodeWav(const AudioClip& clip);

}  // namespace fb
