/*
 * Checks how sound folders become entries of an AudioLibrary and how single audio files decode.
 * The folder tests write small files below a scratch folder, run loadAudioFolder on it and compare
 * the library's ids, sample counts and collected warnings with what was written. Sample counts
 * tell which file won an id: the written WAVs hold 10 or 20 samples, the Ogg fixture more than
 * 5000. The last two tests call decodeAudioFile directly and need no scratch folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_file.h"
#include "platform/audio/wav.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

// A scratch folder per test, removed afterwards.
class SoundFolders : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests of this suite can run at the same
    // time without deleting each other's files.
    root_ = fs::temp_directory_path() /
            ("fb_audio_test_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was killed before TearDown may have left files here, and they would be loaded as
    // extra sounds.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A WAV of `count` samples, each `value`, so tests can tell files apart.
  void writeWav(const fs::path& path, size_t count, int16_t value) {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples.assign(count, value);
    writeBytes(path, encodeWav(clip));
  }
  void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // An output stream does not create folders, so this lets tests name nested paths directly.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void writeText(const fs::path& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  }

  std::vector<std::string> warnings_;
  std::function<void(std::string_view)> warn() {
    // The returned function holds this fixture's pointer, so it must not outlive the test. Lines
    // add up over several loads until warnings_ is cleared.
    return [this](std::string_view line) { warnings_.emplace_back(line); };
  }
  fs::path root_;
};

TEST_F(SoundFolders, IdsAreRelativePathsWithoutExtension) {
  const fs::path built = root_ / "sounds";
  writeWav(built / "sfx" / "click.wav", 10, 1);
  // The upper-case extension must be recognised too, and the README must be passed over without a
  // warning.
  writeWav(built / "music" / "menu.WAV", 20, 2);
  writeText(built / "README.md", "not a sound");

  AudioLibrary library;
  loadAudioFolder(library, built.string(), warn());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(library.size(), 2u);
  ASSERT_TRUE(library.has("sfx/click"));
  ASSERT_TRUE(library.has("music/menu"));
  EXPECT_EQ(library.find("sfx/click")->id, "sfx/click");
  EXPECT_EQ(library.find("music/menu")->samples.size(), 20u);
}

// The music ships as descriptions: the game makes them when it loads, or, for a device that
// plays nothing, takes silence of the same length; a bad one is named with its line.
TEST_F(SoundFolders, DescriptionsAreMadeWhenLoaded) {
  const fs::path built = root_ / "sounds";
  writeText(built / "music" / "level.txt",
            "rate 8000 tempo 120 beats 4 loop yes\ntrack\n  notes A4 C5 E5 A5\n");
  // The first line is valid and the fault sits in the second, which is the line number the warning
  // must give.
  writeText(built / "music" / "broken.txt", "rate 8000\nvoice wave wobble\n");
  for (const SoundDescriptions make :
       {SoundDescriptions::Render, SoundDescriptions::SilenceOfTheirLength}) {
    SCOPED_TRACE(make == SoundDescriptions::Render ? "made" : "silent");
    // Both passes share one fixture; without this the second would count the first one's warning
    // too.
    warnings_.clear();
    AudioLibrary library;
    loadAudioFolder(library, built.string(), warn(), make);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("broken.txt: line 2: "), std::string::npos) << warnings_[0];
    ASSERT_TRUE(library.has("music/level"));
    EXPECT_FALSE(library.has("music/broken"));
    const AudioClip& clip = *library.find("music/level");
    EXPECT_EQ(clip.sampleRate, 8000);
    // 4 beats at 120 a minute last 2 s, and 2 s at 8000 samples a second make 16000.
    EXPECT_EQ(clip.samples.size(), 16000u) << "4 beats at 120 a minute";
    const bool silent = std::all_of(clip.samples.begin(), clip.samples.end(),
                                    [](int16_t sample) { return sample == 0; });
    // Checks both ways: the rendered clip needs at least one non-zero sample, the silent one must
    // have none.
    EXPECT_EQ(silent, make == SoundDescriptions::SilenceOfTheirLength);
  }
}

TEST_F(SoundFolders, APlayersOwnFileReplacesTheBuiltOne) {
  const fs::path built = root_ / "sounds";
  const fs::path own = root_ / "own";
  writeWav(built / "sfx" / "click.wav", 10, 1);
  writeWav(built / "sfx" / "playbtn.wav", 10, 1);
  fs::create_directories(own / "sfx");
  // The extension differs from the built click.wav, so the replacement has to go by id, not by
  // file name.
  fs::copy_file(fs::path(FB_AUDIO_FIXTURES) / "tone_a4_mono.ogg", own / "sfx" / "click.ogg");

  AudioLibrary library;
  loadAudioFolder(library, built.string(), own.string(), warn());
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(library.size(), 2u);
  EXPECT_GT(library.find("sfx/click")->samples.size(), 5000u) << "the player's Ogg file won";
  EXPECT_EQ(library.find("sfx/playbtn")->samples.size(), 10u);
}

TEST_F(SoundFolders, BrokenFilesAreReportedAndSkipped) {
  const fs::path built = root_ / "sounds";
  writeWav(built / "sfx" / "click.wav", 10, 1);
  // RIFF and WAVE stand where a real header has them, so the file fails only at what follows.
  writeText(built / "sfx" / "broken.wav", "RIFF....WAVEjunk");
  writeText(built / "sfx" / "fake.ogg", "not audio");

  AudioLibrary library;
  loadAudioFolder(library, built.string(), (root_ / "no such folder").string(), warn());
  EXPECT_EQ(library.size(), 1u);
  ASSERT_EQ(warnings_.size(), 2u) << "a missing folder of the player's own files is fine";
  // The fixed indices rely on files being visited in name order, broken before fake.
  EXPECT_NE(warnings_[0].find("broken.wav"), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[1].find("fake.ogg: neither a WAV nor an Ogg Vorbis file"), std::string::npos)
      << warnings_[1];
}

TEST_F(SoundFolders, TwoFilesForOneIdKeepTheFirst) {
  const fs::path built = root_ / "sounds";
  writeWav(built / "sfx" / "click.wav", 10, 1);
  // Copied after the WAV was written, so winning by age would pick the WAV; only name order puts
  // click.ogg first.
  fs::copy_file(fs::path(FB_AUDIO_FIXTURES) / "tone_a4_mono.ogg", built / "sfx" / "click.ogg");

  AudioLibrary library;
  loadAudioFolder(library, built.string(), warn());
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("another file already gave sfx/click"), std::string::npos);
  EXPECT_GT(library.find("sfx/click")->samples.size(), 5000u) << "click.ogg sorts first";
}

TEST_F(SoundFolders, AMissingSoundFolderIsReported) {
  AudioLibrary library;
  loadAudioFolder(library, (root_ / "nothing").string(), warn());
  EXPECT_EQ(library.size(), 0u);
  EXPECT_EQ(warnings_.size(), 1u);
}

TEST(AudioFile, OggVorbisDecodes) {
  std::string error;
  const std::optional<AudioClip> clip =
      decodeAudioFile(std::string(FB_AUDIO_FIXTURES) + "/tone_a4_mono.ogg", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->seconds(), 0.25, 0.01);
  // Peak distance from zero, as a wave swings both ways; 8000 is about a quarter of the 16-bit
  // full scale.
  int16_t loudest = 0;
  for (int16_t s : clip->samples)
    loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(s)));
  EXPECT_GT(loudest, 8000) << "the tone is there, not silence";
}

TEST(AudioFile, MissingFileSaysSo) {
  std::string error;
  EXPECT_FALSE(decodeAudioFile("no/such/file.wav", &error));
  EXPECT_EQ(error, "cannot read the file");
}

}  // namespace
}  // namespace fb
