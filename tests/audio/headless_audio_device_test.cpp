/*
 * Drives HeadlessAudioDevice by hand: play returns a voice number, update moves time forward by
 * the given seconds, and isPlaying tells whether the voice is still going. No real time passes, so
 * the results are exact and the tests fast. Further tests cover the voice numbers, which must not
 * come back while an old owner may still hold one. The last test checks that AudioLibrary replaces
 * a clip in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio.h"

namespace fb {
namespace {

// The samples are silence, because length is what matters here. The cast drops a fraction: 0.01 s
// at 22050 Hz is 220.5, so 220 samples.
AudioClip clipOfSeconds(double seconds, int rate = 22050) {
  AudioClip clip;
  clip.sampleRate = rate;
  clip.samples.assign(static_cast<size_t>(seconds * rate), 0);
  return clip;
}

struct OneShotCase {
  const char* name;
  double clipSeconds;
  float frameSeconds;
  int framesPlaying;  // frames after which it still plays; one more and it has finished
};

class HeadlessOneShot : public testing::TestWithParam<OneShotCase> {};

TEST_P(HeadlessOneShot, PlaysExactlyItsLength) {
  const OneShotCase& c = GetParam();
  HeadlessAudioDevice device;
  const AudioClip clip = clipOfSeconds(c.clipSeconds);
  const int voice = device.play(clip, 1, false);
  EXPECT_TRUE(device.isPlaying(voice));
  // With 0.3 s and frames of 0.1 s the voice still plays after two updates and ends on the third.
  // For the clip shorter than a frame this loop does not run, and the single update below ends it.
  for (int frame = 0; frame < c.framesPlaying; ++frame) device.update(c.frameSeconds);
  EXPECT_TRUE(device.isPlaying(voice));
  device.update(c.frameSeconds);
  EXPECT_FALSE(device.isPlaying(voice));
  // A further update must not bring a finished voice back.
  device.update(c.frameSeconds);
  EXPECT_FALSE(device.isPlaying(voice));
}

// Float frame times do not add up exactly (60 × 1/60 ≠ 1 in float): the voice must still end
// on the frame that reaches its length, not one frame late.
INSTANTIATE_TEST_SUITE_P(Timing, HeadlessOneShot,
                         testing::Values(OneShotCase{"OneSecondAt60Fps", 1.0, 1.0f / 60, 59},
                                         OneShotCase{"HalfSecondInQuarters", 0.5, 0.25f, 1},
                                         OneShotCase{"TenthsOfASecond", 0.3, 0.1f, 2},
                                         OneShotCase{"TwoSecondsAt30Fps", 2.0, 1.0f / 30, 59},
                                         OneShotCase{"ShorterThanAFrame", 0.01, 1.0f / 60, 0}),
                         [](const testing::TestParamInfo<OneShotCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HeadlessAudioDevice, LoopPlaysUntilStopped) {
  HeadlessAudioDevice device;
  const AudioClip clip = clipOfSeconds(0.5);
  const int voice = device.play(clip, 1, true);
  // 6000 frames are 100 s, or 200 rounds of the half-second loop.
  for (int frame = 0; frame < 6000; ++frame) device.update(1.0f / 60);
  EXPECT_TRUE(device.isPlaying(voice));
  device.stop(voice);
  EXPECT_FALSE(device.isPlaying(voice));
  device.update(1.0f);
  EXPECT_FALSE(device.isPlaying(voice));
}

TEST(HeadlessAudioDevice, RestartIsANewVoiceAndTheOldOneCannotStopIt) {
  HeadlessAudioDevice device;
  const AudioClip clip = clipOfSeconds(1.0);
  const int first = device.play(clip, 1, false);
  device.update(0.75f);
  device.stop(first);
  const int second = device.play(clip, 1, false);
  EXPECT_NE(first, second);
  // Had the restart kept the old position, 0.75 + 0.75 s would have passed the one-second length.
  // The remaining 0.25 s then ends it; these values are exact in binary, so no rounding
  // interferes.
  device.update(0.75f);
  EXPECT_TRUE(device.isPlaying(second)) << "the restart plays its full length";
  device.stop(first);  // a player still holding its old voice
  EXPECT_TRUE(device.isPlaying(second));
  device.update(0.25f);
  EXPECT_FALSE(device.isPlaying(second));
}

TEST(HeadlessAudioDevice, FinishedVoicesAreNotReused) {
  HeadlessAudioDevice device;
  const AudioClip shortClip = clipOfSeconds(0.1);
  const int finished = device.play(shortClip, 1, false);
  // This voice ends by running out, not by stop, and its number must still stay retired. Otherwise
  // a late stop from its owner would silence the music.
  device.update(0.2f);
  const AudioClip music = clipOfSeconds(0.1);
  const int loop = device.play(music, 1, true);
  EXPECT_NE(finished, loop);
  device.stop(finished);
  EXPECT_TRUE(device.isPlaying(loop));
}

TEST(HeadlessAudioDevice, EmptyClipsAndUnknownVoices) {
  HeadlessAudioDevice device;
  const AudioClip empty;
  // An empty one-shot is over at once, but an empty loop counts as playing until it is stopped.
  EXPECT_FALSE(device.isPlaying(device.play(empty, 1, false)));
  EXPECT_TRUE(device.isPlaying(device.play(empty, 1, true)));
  // None of these numbers is a playing voice. The query answers false, and stop and setVolume must
  // return without effect.
  for (int voice : {-1, 2, 1000}) {
    EXPECT_FALSE(device.isPlaying(voice));
    device.stop(voice);
    device.setVolume(voice, 0.5f);
  }
  // Zero and negative frame times must be accepted.
  device.update(0);
  device.update(-1);
}

TEST(AudioLibrary, ReplacingAClipKeepsPointersValid) {
  AudioLibrary library;
  AudioClip click = clipOfSeconds(0.1);
  click.id = "sfx/click";
  library.add(click);
  const AudioClip* found = library.find("sfx/click");
  ASSERT_NE(found, nullptr);

  AudioClip louder = clipOfSeconds(0.2);
  louder.id = "sfx/click";
  // Adding an existing id overwrites the stored clip at the same address, so a pointer from an
  // earlier find stays usable and sees the new length.
  library.add(louder);
  EXPECT_EQ(library.size(), 1u);
  EXPECT_EQ(library.find("sfx/click"), found);
  EXPECT_FLOAT_EQ(found->seconds(), 0.2f);
  // Ids are case-sensitive.
  EXPECT_FALSE(library.has("sfx/Click"));
}

}  // namespace
}  // namespace fb
