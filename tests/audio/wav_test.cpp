/*
 * Feeds the WAV and Ogg decoders valid, malformed and randomly damaged bytes and checks the clip
 * or the error text that comes back. Several WAV tests start from WavParts, whose defaults
 * describe a small valid file: a test changes some fields, build() turns them into bytes and
 * decodeWav reads those. The robustness tests start from a whole file instead, cut it at each
 * shorter length, then damage bytes with a fixed random seed so that a failing round can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/ogg.h"
#include "platform/audio/wav.h"

namespace fb {
namespace {

using Bytes = std::vector<uint8_t>;

// RIFF numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and comes out as 22
// 56.
void put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putTag(Bytes& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// A WAV file built field by field, so each test can break exactly one thing.
struct WavParts {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  // The number of fmt body bytes really written; build() cuts or pads the body to it. Setting
  // fmtSizeField instead changes what the header claims and leaves the body alone.
  uint32_t fmtSize = 16;
  std::optional<uint32_t> fmtSizeField;  // the size field; default: fmtSize
  Bytes data = Bytes(8, 0);
  std::optional<uint32_t> dataSize;  // the size field; default: the real size
  Bytes extraChunkBefore;            // a whole chunk placed between fmt and data

  Bytes build() const {
    Bytes out;
    putTag(out, "RIFF");
    put32(out, 0);  // nobody should trust this
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, fmtSizeField.value_or(fmtSize));
    Bytes fmt;
    put16(fmt, format);
    put16(fmt, channels);
    put32(fmt, rate);
    put32(fmt, rate * channels * bits / 8);
    put16(fmt, static_cast<uint16_t>(channels * bits / 8));
    put16(fmt, bits);
    // The fields above fill 16 bytes. A fmtSize of 12 cuts off the frame size and the bit depth,
    // while 40 adds 24 zero bytes for the extensible form.
    fmt.resize(fmtSize, 0);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), extraChunkBefore.begin(), extraChunkBefore.end());
    putTag(out, "data");
    put32(out, dataSize.value_or(static_cast<uint32_t>(data.size())));
    out.insert(out.end(), data.begin(), data.end());
    return out;
  }
};

TEST(Wav, EncodeThenDecodeGivesTheSameClip) {
  for (int channels : {1, 2}) {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = channels;
    clip.samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7, 8, 9};
    std::string error;
    const std::optional<AudioClip> back = decodeWav(encodeWav(clip), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, channels);
    EXPECT_EQ(back->sampleRate, 22050);
    EXPECT_EQ(back->samples, clip.samples);
  }
}

TEST(Wav, EightBitSamplesAreCentredAndWidened) {
  WavParts parts;
  parts.bits = 8;
  parts.rate = 8000;
  parts.data = {0, 128, 255, 64};
  std::string error;
  const std::optional<AudioClip> clip = decodeWav(parts.build(), &error);
  ASSERT_TRUE(clip) << error;
  // 8-bit values are unsigned with silence at 128, so a value becomes (v - 128) * 256: 0 gives
  // -32768, 255 gives 127 * 256 = 32512 and 64 gives -16384.
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{-32768, 0, 32512, -16384}));
  EXPECT_EQ(clip->sampleRate, 8000);
}

TEST(Wav, UnknownChunksAndOddPaddingAreSkipped) {
  WavParts parts;
  putTag(parts.extraChunkBefore, "LIST");
  // The size counts the three letters but not the pad byte that makes the chunk's length even. A
  // reader that stepped on by 3 alone would look for the data tag one byte early.
  put32(parts.extraChunkBefore, 3);
  parts.extraChunkBefore.insert(parts.extraChunkBefore.end(), {'a', 'b', 'c', 0});  // + pad
  parts.data = {1, 0, 2, 0, 3};  // two whole samples and half a third
  std::string error;
  const std::optional<AudioClip> clip = decodeWav(parts.build(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, 2}));
}

TEST(Wav, ExtensibleFormatWithPcmInsideIsRead) {
  WavParts parts;
  parts.format = 0xFFFE;
  parts.fmtSize = 40;
  Bytes bytes = parts.build();
  // Sub-format GUID starts at byte 24 of the fmt body, which starts at byte 20 of the file.
  bytes[20 + 24] = 1;
  // The low 16 bits of the sub-format hold the real format code, and 1 is PCM. Bytes 44 and 45
  // belong to the fmt body because its 40 bytes cover 20 to 59.
  bytes[20 + 25] = 0;
  std::string error;
  EXPECT_TRUE(decodeWav(bytes, &error)) << error;
}

struct BrokenCase {
  const char* name;
  WavParts parts;
  const char* error;
};

// Applies one change to the valid defaults, so the defect under test is the sole reason to reject
// the file. It takes a plain function pointer, which means the lambdas passed in cannot capture
// anything.
WavParts with(void (*change)(WavParts&)) {
  WavParts parts;
  change(parts);
  return parts;
}

class BrokenWav : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWav, IsRejectedWithAReason) {
  const BrokenCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(decodeWav(c.parts.build(), &error));
  EXPECT_EQ(error, c.error);
}

// Some cases sit right at an edge: DataSizeOneTooMany claims 9 bytes where 8 are present, and
// HalfASample has one byte where a 16-bit sample needs two, so it counts as having no samples.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BrokenWav,
    testing::Values(
        BrokenCase{"DataSizeBeyondTheFile", with([](WavParts& p) { p.dataSize = 0xFFFFFFFFu; }),
                   "data chunk runs past the end of the file"},
        BrokenCase{"DataSizeOneTooMany",
                   with([](WavParts& p) { p.dataSize = static_cast<uint32_t>(p.data.size() + 1); }),
                   "data chunk runs past the end of the file"},
        BrokenCase{"FmtSizeBeyondTheFile", with([](WavParts& p) { p.fmtSizeField = 0x7FFFFFFF; }),
                   "fmt chunk runs past the end of the file"},
        BrokenCase{"FmtTooShort", with([](WavParts& p) { p.fmtSize = 12; }),
                   "fmt chunk is too short"},
        BrokenCase{"FloatSamples", with([](WavParts& p) { p.format = 3; }),
                   "not PCM (compressed WAV is not supported)"},
        BrokenCase{"TwentyFourBit", with([](WavParts& p) { p.bits = 24; }),
                   "only 8- and 16-bit samples are supported"},
        BrokenCase{"SixChannels", with([](WavParts& p) { p.channels = 6; }),
                   "only mono and stereo are supported"},
        BrokenCase{"NoChannels", with([](WavParts& p) { p.channels = 0; }),
                   "only mono and stereo are supported"},
        BrokenCase{"ZeroRate", with([](WavParts& p) { p.rate = 0; }), "bad sample rate"},
        BrokenCase{"NoSamples", with([](WavParts& p) { p.data.clear(); }), "no samples"},
        BrokenCase{"HalfASample", with([](WavParts& p) { p.data = {1}; }), "no samples"},
        BrokenCase{"HugeChunkBeforeData", with([](WavParts& p) {
                     putTag(p.extraChunkBefore, "junk");
                     // The chunk claims almost 4 GiB and has no body. Skipping it must end the
                     // search; adding this size to a 32-bit position would wrap round to one byte
                     // before it.
                     put32(p.extraChunkBefore, 0xFFFFFFFFu);
                   }),
                   "no data chunk"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(Wav, NotAWaveFileAtAll) {
  std::string error;
  EXPECT_FALSE(decodeWav(Bytes{}, &error));
  EXPECT_EQ(error, "not a RIFF/WAVE file");
  const std::string riffAvi = "RIFF\0\0\0\0AVI LIST";
  EXPECT_FALSE(decodeWav(Bytes(riffAvi.begin(), riffAvi.end()), &error));
  EXPECT_FALSE(decodeWav(Bytes{'R', 'I', 'F', 'F'}, nullptr)) << "no error slot is fine too";
}

// Every cut of a good file, and many files with random bytes changed, decode or fail cleanly;
// the sanitizer build turns any stray read into a failure.
TEST(Wav, TruncatedAndScrambledFilesNeverCrash) {
  AudioClip clip;
  clip.channels = 2;
  clip.samples.assign(64, 1000);
  const Bytes good = encodeWav(clip);
  for (size_t length = 0; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    std::string error;
    EXPECT_FALSE(decodeWav(cut, &error)) << "cut at " << length;
    EXPECT_FALSE(error.empty());
  }
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    Bytes scrambled = good;
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i) {
      // Aims at the first 44 bytes, where the tags, sizes and format fields are. An overwrite may
      // put back the value that was there, so a round is allowed to decode; the checks below then
      // ask for a non-empty clip of whole frames.
      scrambled[random() % 44] = static_cast<uint8_t>(random());
    }
    const std::optional<AudioClip> decoded = decodeWav(scrambled, nullptr);
    if (decoded) {
      EXPECT_FALSE(decoded->samples.empty());
      EXPECT_EQ(decoded->samples.size() % static_cast<size_t>(decoded->channels), 0u);
    }
  }
}

// Cut and damaged Ogg files are turned away by the page checks before the decoder, which
// trusts its input, ever sees them.
TEST(Ogg, TruncatedAndScrambledFilesNeverCrash) {
  std::ifstream in(std::string(FB_AUDIO_FIXTURES) + "/tone_a4_mono.ogg", std::ios::binary);
  const Bytes good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops the test if the fixture could not be read; with an empty file, random() %
  // scrambled.size() below would divide by zero.
  ASSERT_GT(good.size(), 1000u);
  ASSERT_TRUE(decodeOgg(good, nullptr));
  for (size_t length = 0; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    const std::optional<AudioClip> decoded = decodeOgg(cut, nullptr);
    // A cut is allowed to decode, as one that falls between two pages leaves whole pages behind,
    // but it must not yield more than 5600 samples.
    if (decoded) {
      EXPECT_LE(decoded->samples.size(), 5600u);
    }
  }
  std::mt19937 random(777);
  for (int round = 0; round < 3000; ++round) {
    Bytes scrambled = good;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) {
      // XOR with 1 to 255 changes the byte on every hit, unlike the overwrite in the WAV test, so
      // each round here is expected to fail: an Ogg page carries a checksum over its bytes.
      scrambled[random() % scrambled.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    }
    std::string error;
    EXPECT_FALSE(decodeOgg(scrambled, &error)) << "round " << round;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Ogg, GarbageIsRejected) {
  std::string error;
  const std::string fake = "OggS this is not a vorbis stream at all";
  EXPECT_FALSE(decodeOgg(Bytes(fake.begin(), fake.end()), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(decodeOgg(Bytes{}, &error));
}

}  // namespace
}  // namespace fb
