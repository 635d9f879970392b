/*
 * Checks the sound maker by two routes. In process, make parses a text description and renders it
 * to samples, which the tests measure for length, loudness and repeatability; a table of faulty
 * texts goes to the parser alone. The SoundmakerTool fixture instead runs the built program
 * through the shell on a file in a folder of its own, then reads back the WAV file or the error
 * output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/audio_file.h"
#include "platform/audio/synth/description_parser.h"
#include "platform/audio/synth/synth.h"

namespace fb::soundmaker {
namespace {

// Both stages fail with nullopt, but their messages differ: a parse error gets its line in front,
// as in "3: ...", while an error from render is passed on as it is. Tests that compare the whole
// message rely on this.
std::optional<AudioClip> make(const std::string& text, std::string* error = nullptr) {
  ParseError parseError;
  const std::optional<SoundDescription> description = parseDescription(text, &parseError);
  if (!description) {
    if (error) *error = std::to_string(parseError.line) + ": " + parseError.message;
    return std::nullopt;
  }
  return render(*description, error);
}

int loudest(const AudioClip& clip) {
  int peak = 0;
  // Widened to int before abs, so the lowest sample, -32768, gives 32768 instead of overflowing 16
  // bits.
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

const char* const kBlip = R"(
# two layers, the second starting later
peak 0.5
voice wave triangle freq C5 length 0.2 decay 0.1 sustain 0.3
voice
  wave noise  filter bandpass  cutoff 2000 to 500  q 2
  start 0.1  length 0.2  repeat 2 every 0.05
)";

TEST(Soundmaker, SameDescriptionSameSamplesAndTheExpectedLength) {
  std::string error;
  const std::optional<AudioClip> first = make(kBlip, &error);
  ASSERT_TRUE(first) << error;
  const std::optional<AudioClip> second = make(kBlip, &error);
  ASSERT_TRUE(second) << error;
  // The second layer is noise, so equal samples also show that the noise comes out the same on
  // each run when no seed is given.
  EXPECT_EQ(first->samples, second->samples);
  EXPECT_EQ(first->sampleRate, 22050);
  EXPECT_EQ(first->channels, 1);
  // The last repeat starts at 0.15 s (sample 3308) and lasts 0.2 s.
  EXPECT_EQ(first->samples.size(), 3308u + 4410u);
  EXPECT_EQ(first->samples.front(), 0) << "envelopes start from silence";
  // The peak setting scales the mix to half of full range, 16383.5, which no whole sample can hit;
  // hence the tolerance of 1.
  EXPECT_NEAR(loudest(*first), 0.5 * 32767, 1);
}

TEST(Soundmaker, AnotherSeedGivesOtherNoise) {
  const std::string a = "voice wave noise length 0.05 seed 1\n";
  const std::string b = "voice wave noise length 0.05 seed 2\n";
  EXPECT_NE(make(a)->samples, make(b)->samples);
}

TEST(Soundmaker, LoopingSongIsExactlyItsBeatsAndTailsWrapToTheStart) {
  // Two beats at 120 a minute = 1 s; the last note's release rings on into the start.
  const std::string song = R"(
rate 8000
tempo 120
loop yes
track
  wave sine  attack 0.01 release 0.3  gain 0.5
  notes r A4
)";
  std::string error;
  const std::optional<AudioClip> clip = make(song, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->sampleRate, 8000);
  EXPECT_EQ(clip->samples.size(), 8000u);
  int startLoudness = 0;
  // These 400 samples are the first 0.05 s at 8000 Hz. The song opens with a rest of half a
  // second, so whatever sounds here can only be the wrapped release of A4.
  for (size_t i = 0; i < 400; ++i)
    startLoudness = std::max(startLoudness, std::abs(int{clip->samples[i]}));
  EXPECT_GT(startLoudness, 1000) << "the release of the last note is heard at the start";
  // Without the loop the same song is longer by the release and starts silent.
  std::string open = song;
  // The 8 is the length of "loop yes". Nothing else in the song changes, so the differences below
  // come from the loop alone: 0.3 s of release adds 2400 samples, and sample 200 falls in the
  // opening rest.
  open.replace(open.find("loop yes"), 8, "loop no");
  const std::optional<AudioClip> once = make(open, &error);
  ASSERT_TRUE(once) << error;
  EXPECT_EQ(once->samples.size(), 8000u + 2400u);
  EXPECT_EQ(once->samples[200], 0);
}

TEST(Soundmaker, TracksCycleToTheSongLength) {
  const std::string song =
      "tempo 60\nbeats 4\ntrack gain 0.3 notes C4 E4\ntrack gain 0.3 notes G4:4\n";
  std::string error;
  const std::optional<AudioClip> clip = make(song, &error);
  ASSERT_TRUE(clip) << error;
  // 4 beats of a second each, plus the default release.
  EXPECT_EQ(clip->samples.size(), 4u * 22050u + 441u);
  // The two-beat track plays again in beats 3 and 4: the second half is not quieter.
  const auto half = static_cast<std::ptrdiff_t>(2 * 22050);
  const auto secondHalfPeak = *std::max_element(clip->samples.begin() + half, clip->samples.end());
  // One track at gain 0.3 reaches about 0.3 * 32767 = 9830, so a peak above 12000 takes both
  // tracks sounding together. Had the short track stopped after its two notes, the held G4 would
  // be alone here.
  EXPECT_GT(secondHalfPeak, 12000);
}

TEST(Soundmaker, ClippingFailsAndPeakPreventsIt) {
  std::string error;
  // A gain of 2 goes past full range. Without a peak setting that is an error, not a silent clamp;
  // with one, the same voice is scaled down to 0.8 * 32767, about 26214.
  EXPECT_FALSE(make("voice wave square gain 2 length 0.1\n", &error));
  EXPECT_NE(error.find("clips"), std::string::npos) << error;
  const std::optional<AudioClip> tamed = make("peak 0.8\nvoice wave square gain 2 length 0.1\n");
  ASSERT_TRUE(tamed);
  EXPECT_NEAR(loudest(*tamed), 0.8 * 32767, 1);
}

TEST(Soundmaker, SoundsLongerThanTwoMinutesAreRefused) {
  std::string error;
  // The fifth repeat starts at 4 * 25 = 100 s and lasts 30 s, so the sound would end at 130 s. The
  // parser accepts each value; the refusal comes from render, which is why the message has no line
  // in front.
  EXPECT_FALSE(make("voice length 30 repeat 5 every 25\n", &error));
  EXPECT_EQ(error, "the sound is longer than two minutes");
}

TEST(Soundmaker, NoteNames) {
  EXPECT_DOUBLE_EQ(*noteFrequency("A4"), 440.0);
  EXPECT_NEAR(*noteFrequency("C4"), 261.626, 0.001);
  EXPECT_DOUBLE_EQ(*noteFrequency("A#3"), *noteFrequency("Bb3"));
  EXPECT_DOUBLE_EQ(*noteFrequency("A5"), 880.0);
  // A name is a capital letter from A to G, at most one sharp or flat, then an octave, with
  // nothing after it. A9 has that form but is still refused, so the octaves have an upper limit.
  for (const char* bad : {"", "H4", "A", "A9", "a4", "C#", "C##4", "C4x"}) {
    EXPECT_FALSE(noteFrequency(bad)) << bad;
  }
}

// One faulty text with the line the parser must blame and a part of its message. The name becomes
// the test's name, so it may hold only letters and digits and must be unique in the table.
struct BadDescription {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

class BadDescriptions : public testing::TestWithParam<BadDescription> {};

TEST_P(BadDescriptions, FailWithLineAndReason) {
  const BadDescription& c = GetParam();
  ParseError error;
  EXPECT_FALSE(parseDescription(c.text, &error));
  // Lines count from 1. A fault of the whole text is blamed on the line where the text ends: an
  // empty text gives 1, a comment with its newline gives 2.
  EXPECT_EQ(error.line, c.line);
  EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
}

// Settings belong to the block they stand in: rate is fine at the top of a description but unknown
// once a voice has begun, so settings of the whole sound come before the first voice or track.
INSTANTIATE_TEST_SUITE_P(
    Parser, BadDescriptions,
    testing::Values(
        BadDescription{"Empty", "", 1, "no voice and no track"},
        BadDescription{"OnlyAComment", "# only a comment\n", 2, "no voice and no track"},
        BadDescription{"MissingValue", "voice\n  wave sine\n  freq\n", 3, "freq needs a value"},
        BadDescription{"UnknownWave", "voice wave organ\n", 1, "wave must be"},
        BadDescription{"FreqTooHigh", "voice freq 30000\n", 1, "below half the sample rate"},
        BadDescription{"SlideToNonsense", "voice freq C4 to Z9\n", 1, "neither Hz nor a note"},
        BadDescription{"NegativeLength", "voice\n\n  length -1\n", 3, "length must be between"},
        BadDescription{"SustainAboveOne", "voice sustain 1.5\n", 1, "sustain must be between"},
        BadDescription{"RepeatWithoutEvery", "voice repeat 3\n", 1, "repeat needs every"},
        BadDescription{"UnknownVoiceSetting", "voice volume 3\n", 1,
                       "unknown voice setting \"volume\""},
        BadDescription{"SoundSettingInsideAVoice", "voice\nrate 8000\n", 2,
                       "unknown voice setting \"rate\""},
        BadDescription{"UnknownSoundSetting", "loudness 3\nvoice\n", 1,
                       "unknown setting \"loudness\""},
        BadDescription{"LoopNotYesOrNo", "loop maybe\nvoice\n", 1, "loop must be yes or no"},
        BadDescription{"TrackWithoutNotes", "track wave sine\n", 1, "track: no notes"},
        BadDescription{"BadNote", "track\n notes C4 X4\n", 2, "\"X4\" is not a note"},
        BadDescription{"ZeroBeats", "track notes C4:0\n", 1, "bad length"},
        BadDescription{"EmptyChordNote", "track notes C4+:1\n", 1, "is not a note, chord or rest"},
        BadDescription{"GateTooLong", "track gate 2 notes C4\n", 1, "gate must be between"}),
    [](const testing::TestParamInfo<BadDescription>& info) {
      return std::string(info.param.name);
    });

// The tool as the build runs it: a good description becomes a WAV file; a bad one fails,
// names the file and line, and leaves nothing behind.
class SoundmakerTool : public testing::Test {
 protected:
  void SetUp() override {
    // CTest runs each case in its own process at the same time: one folder per case.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("fb_soundmaker_tool_test-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left files here, and an old out.wav would upset the checks
    // that a failed run writes nothing.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns what std::system gives, with 0 for success. Options go in unquoted, so one string can
  // carry a switch and its value. Each run overwrites in.txt and stderr.txt, so stderrText tells
  // of the latest run only.
  int run(const std::string& description, const std::string& outName,
          const std::string& options = "") {
    const std::filesystem::path in = dir_ / "in.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool starts.
    std::ofstream(in) << description;
    const std::string command = std::string("\"") + FB_SOUNDMAKER + "\" " + options + " \"" +
                                in.string() + "\" \"" + (dir_ / outName).string() + "\" 2> \"" +
                                (dir_ / "stderr.txt").string() + "\"";
    return std::system(command.c_str());
  }
  std::string stderrText() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path dir_;
};

TEST_F(SoundmakerTool, WritesAWavFile) {
  ASSERT_EQ(run("voice wave sine freq A4 length 0.1\n", "out.wav"), 0) << stderrText();
  std::string error;
  const std::optional<AudioClip> clip = decodeAudioFile((dir_ / "out.wav").string(), &error);
  ASSERT_TRUE(clip) << error;
  // 0.1 s at 22050 Hz, with no release added after it.
  EXPECT_EQ(clip->samples.size(), 2205u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.wav.part"));
}

// The pads are silence before and after the sound, sample for sample: 25 ms at 22050 Hz.
TEST_F(SoundmakerTool, PadsPutSilenceAroundTheSound) {
  ASSERT_EQ(run("voice wave sine freq A4 length 0.1\n", "out.wav", "--pad 0.025"), 0)
      << stderrText();
  std::string error;
  const std::optional<AudioClip> clip = decodeAudioFile((dir_ / "out.wav").string(), &error);
  ASSERT_TRUE(clip) << error;
  // 0.025 * 22050 is 551.25, cut to 551 on each side. This must be a fatal check, since the loop
  // below indexes from both ends and relies on the size.
  ASSERT_EQ(clip->samples.size(), 551u + 2205u + 551u);
  for (size_t i = 0; i < 551; ++i) {
    ASSERT_EQ(clip->samples[i], 0) << i;
    ASSERT_EQ(clip->samples[clip->samples.size() - 1 - i], 0) << i;
  }
  EXPECT_NE(run("voice wave sine freq A4 length 0.1\n", "x.wav", "--pad 2"), 0);
  EXPECT_NE(stderrText().find("--pad takes 0 to 1 seconds"), std::string::npos);
}

TEST_F(SoundmakerTool, ABadDescriptionFailsWithItsNameAndLine) {
  EXPECT_NE(run("voice\n  wave sine\n  frq 440\n", "out.wav"), 0);
  EXPECT_NE(stderrText().find("in.txt:3: unknown voice setting \"frq\""), std::string::npos)
      << stderrText();
  // Neither the result nor the unfinished .part file may remain, or a later build step could take
  // it for a good sound.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.wav"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.wav.part"));
}

}  // namespace
}  // namespace fb::soundmaker
