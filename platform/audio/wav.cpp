#include "platform/audio/wav.h"

#include <cstring>

namespace fb {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxSampleRate = 384000;

// Reads little-endian fields from a byte span, bounds-checked by the caller.
uint16_t readU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool tagIs(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

std::optional<AudioClip> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

struct Format {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
};

// Checks the "fmt " chunk and says what is wrong with it, or nullptr when it is usable.
const char* readFormat(const uint8_t* chunk, uint32_t size, Format& format) {
  if (size < 16) return "fmt chunk is too short";
  uint16_t tag = readU16(chunk);
  format.channels = readU16(chunk + 2);
  format.sampleRate = readU32(chunk + 4);
  format.bitsPerSample = readU16(chunk + 14);
  if (tag == kFormatExtensible) {
    // The sub-format GUID starts with the plain format tag.
    if (size < 40) return "extensible fmt chunk is too short";
    tag = readU16(chunk + 24);
  }
  if (tag != kFormatPcm) return "not PCM (compressed WAV is not supported)";
  if (format.channels != 1 && format.channels != 2) return "only mono and stereo are supported";
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
    return "only 8- and 16-bit samples are supported";
  }
  if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) return "bad sample rate";
  return nullptr;
}

}  // namespace

std::optional<AudioClip> decodeWav(std::span<const uint8_t> bytes, std::string* error) {
  const uint8_t* const begin = bytes.data();
  const size_t total = bytes.size();
  if (total < 12 || !tagIs(begin, "RIFF") || !tagIs(begin + 8, "WAVE")) {
    return fail(error, "not a RIFF/WAVE file");
  }

  std::optional<Format> format;
  size_t pos = 12;
  // Chunks are walked by their own sizes, never trusting the RIFF size, and every size is
  // checked against what is left before it is used.
  while (total - pos >= 8) {
    const uint8_t* header = begin + pos;
    const uint32_t size = readU32(header + 4);
    const size_t bodyPos = pos + 8;
    const size_t left = total - bodyPos;
    if (tagIs(header, "fmt ")) {
      if (size > left) return fail(error, "fmt chunk runs past the end of the file");
      Format parsed;
      if (const char* why = readFormat(begin + bodyPos, size, parsed)) return fail(error, why);
      format = parsed;
    } else if (tagIs(header, "data")) {
      if (!format) return fail(error, "data chunk before the fmt chunk");
      if (size > left) return fail(error, "data chunk runs past the end of the file");
      const size_t bytesPerSample = format->bitsPerSample / 8;
      const size_t frameBytes = bytesPerSample * format->channels;
      // A trailing partial frame is dropped rather than read half.
      const size_t frames = size / frameBytes;
      if (frames == 0) return fail(error, "no samples");
      AudioClip clip;
      clip.sampleRate = static_cast<int>(format->sampleRate);
      clip.channels = format->channels;
      clip.samples.resize(frames * format->channels);
      const uint8_t* in = begin + bodyPos;
      for (int16_t& sample : clip.samples) {
        if (bytesPerSample == 1) {
          sample = static_cast<int16_t>((static_cast<int>(*in) - 128) * 256);
        } else {
          sample = static_cast<int16_t>(readU16(in));
        }
        in += bytesPerSample;
      }
      return clip;
    }
    // Chunks are padded to an even size.
    const uint64_t next = static_cast<uint64_t>(bodyPos) + size + (size & 1u);
    if (next > total) break;
    pos = static_cast<size_t>(next);
  }
  return fail(error, format ? "no data chunk" : "no fmt chunk");
}

std::vector<uint8_t> encodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.channels);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put16 = [&out](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&out](uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
  };
  // Byte by byte: g++ 12's -O2 warns (falsely) on a ranged insert into the reserved vector.
  auto putTag = [&out](const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
  };
  putTag("RIFF");
  put32(36 + dataBytes);
  putTag("WAVE");
  putTag("fmt ");
  put32(16);
  put16(kFormatPcm);
  put16(channels);
  put32(rate);
  put32(rate * channels * 2);
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  putTag("data");
  put32(dataBytes);
  for (int16_t sample : clip.samples) put16(static_cast<uint16_t>(sample));
  return out;
}

}  // namespace fb
