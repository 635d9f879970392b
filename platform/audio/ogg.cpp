/*
 * Turns Ogg Vorbis bytes into an AudioClip. The pages are checked first, so data that fails there
 * never reaches stb_vorbis; the decoded samples are then copied into the clip.
 */
#include "platform/audio/ogg.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/audio/ogg_pages.h"

// The decoder itself is compiled once elsewhere (the system's libstb, or stb_vorbis_impl.c).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace fb {

namespace {

struct FreeDeleter {
  void operator()(short* p) const { std::free(p); }
};

}  // namespace

std::optional<AudioClip> decodeOgg(std::span<const uint8_t> bytes, std::string* error) {
  // The decoder takes its length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "file is too large";
    return std::nullopt;
  }
  if (!oggPagesIntact(bytes, error)) return std::nullopt;
  int channels = 0;
  int sampleRate = 0;
  short* raw = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &channels, &sampleRate, &raw);
  // stb_vorbis allocates the buffer with malloc; owning it before the checks frees it on every
  // return.
  std::unique_ptr<short, FreeDeleter> output(raw);
  if (frames < 0 || !output) {
    if (error) *error = "not a valid Ogg Vorbis file";
    return std::nullopt;
  }
  if (channels != 1 && channels != 2) {
    if (error) *error = "only mono and stereo are supported";
    return std::nullopt;
  }
  if (frames == 0 || sampleRate <= 0) {
    if (error) *error = "no samples";
    return std::nullopt;
  }
  AudioClip clip;
  clip.sampleRate = sampleRate;
  clip.channels = channels;
  // A frame holds one sample per channel: 44100 stereo frames are 88200 values.
  const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  clip.samples.assign(output.get(), output.get() + count);
  return clip;
}

}  // namespace fb
