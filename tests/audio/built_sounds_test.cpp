#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/audio_file.h"

namespace fb {
namespace {

// Checks the sounds the build made: every clip the game plays is there, short effects and
// loops of a sensible length, nothing clipping, and the lot small enough for the web build.
// Making the music takes a good part of a second (several under the sanitisers): only the
// tests that listen to it make it; the rest take it as silence of its length.
const AudioLibrary& builtSounds(SoundDescriptions music = SoundDescriptions::SilenceOfTheirLength) {
  static const auto load = [](SoundDescriptions make) {
    AudioLibrary loaded;
    loadAudioFolder(
        loaded, FB_BUILT_SOUNDS, [](std::string_view line) { ADD_FAILURE() << line; }, make);
    return loaded;
  };
  if (music == SoundDescriptions::Render) {
    static const AudioLibrary made = load(SoundDescriptions::Render);
    return made;
  }
  static const AudioLibrary timed = load(SoundDescriptions::SilenceOfTheirLength);
  return timed;
}

int loudest(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(BuiltSounds, EffectsAreShortCleanAndStartAndEndInSilence) {
  for (const char* id :
       {"sfx/click", "sfx/playbtn", "sfx/level_selection", "sfx/nails_swipe", "sfx/hold_releasing",
        "sfx/anything_place", "sfx/back_swipe", "sfx/task_complete", "sfx/popup_click"}) {
    SCOPED_TRACE(id);
    const AudioClip* clip = builtSounds().find(id);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_GT(clip->seconds(), 0.02f);
    EXPECT_LT(clip->seconds(), 1.0f);
    EXPECT_LT(loudest(*clip), 32767 * 9 / 10) << "leaves headroom";
    EXPECT_GT(loudest(*clip), 32767 / 4) << "audible";
    EXPECT_LT(std::abs(int{clip->samples.front()}), 200);
    EXPECT_LT(std::abs(int{clip->samples.back()}), 200) << "no click at the end";
  }
}

TEST(BuiltSounds, MusicLoopsJoinWithoutASeam) {
  for (const char* id : {"music/menu", "music/level"}) {
    SCOPED_TRACE(id);
    const AudioClip* clip = builtSounds(SoundDescriptions::Render).find(id);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->seconds(), 60.0f) << "a level takes a minute or more";
    EXPECT_LE(clip->seconds(), 90.0f);
    EXPECT_LT(loudest(*clip), 32767 * 9 / 10);
    // The jump from the last sample to the first is no bigger than the largest step inside.
    int largestStep = 0;
    for (size_t i = 1; i < clip->samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
    }
    EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), largestStep);
  }
}

// Nothing repeats inside a track: no stretch of it, at any whole bar (2 s in both tracks),
// is its opening 8 s again. A repeat differs by nothing (a loop repeats sample for sample);
// a phrase over the same chords with another tune differs by half its level or more.
TEST(BuiltSounds, MusicDoesNotRepeatBeforeItEnds) {
  for (const char* id : {"music/menu", "music/level"}) {
    SCOPED_TRACE(id);
    const AudioClip* clip = builtSounds(SoundDescriptions::Render).find(id);
    ASSERT_NE(clip, nullptr);
    const auto rate = static_cast<size_t>(clip->sampleRate);
    const size_t window = 8 * rate;
    const std::vector<int16_t>& s = clip->samples;
    ASSERT_GT(s.size(), window);
    double level = 0;
    for (size_t i = 0; i < window; ++i) level += std::abs(static_cast<double>(s[i]));
    for (size_t at = 2 * rate; at + window <= s.size(); at += 2 * rate) {
      double difference = 0;
      for (size_t i = 0; i < window; ++i)
        difference += std::abs(static_cast<double>(s[at + i]) - s[i]);
      EXPECT_GT(difference, level / 10) << "the opening comes back at " << at / rate << " s";
    }
  }
}

TEST(BuiltSounds, AllTogetherStaySmall) {
  std::uintmax_t total = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FB_BUILT_SOUNDS)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  EXPECT_LT(total, 400u * 1024u);
  EXPECT_EQ(builtSounds().size(), 11u);
}

}  // namespace
}  // namespace fb
