/*
 * Opens audio devices through openAudioDevice and checks which kind comes back, what it logs and
 * how its voices behave. The muted test needs no special environment; the others skip themselves
 * unless ALSOFT_DRIVERS holds the value they name. Tests of the OpenAL device share a fixture that
 * opens a fresh device for each, and finishesWithin feeds it frames while real time passes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/openal/openal_audio_device.h"

namespace fb {
namespace {

// OpenAL Soft reads ALSOFT_DRIVERS once per process, so CTest runs each group below in its
// own process with the setting it needs; run by hand without it, a group skips itself.
bool driversAre(const char* drivers) {
  // An unset variable gives null, which counts as no match. The comparison is with the whole
  // value, so a longer list that merely contains the driver does not pass.
  const char* value = std::getenv("ALSOFT_DRIVERS");
  return value && std::string(value) == drivers;
}

std::vector<std::string> openLogged(bool mute, std::unique_ptr<AudioDevice>& device) {
  std::vector<std::string> lines;
  device = openAudioDevice(mute, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TEST(AudioDeviceFactory, MutedPlaysSilentlyButKeepsTrack) {
  std::unique_ptr<AudioDevice> device;
  const std::vector<std::string> lines = openLogged(true, device);
  ASSERT_NE(dynamic_cast<HeadlessAudioDevice*>(device.get()), nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"audio: muted, playing silently"});
  AudioClip clip;
  clip.samples.assign(44100, 0);
  const int voice = device->play(clip, 1, false);
  EXPECT_TRUE(device->isPlaying(voice));
  // The silent device goes by the time handed to update, so a second of sound ends here without a
  // second of waiting.
  device->update(1.0f);
  EXPECT_FALSE(device->isPlaying(voice));
}

TEST(NoSoundDevice, FallsBackToSilenceWithOneLogLine) {
  if (!driversAre("no-such-driver")) GTEST_SKIP() << "needs ALSOFT_DRIVERS=no-such-driver";
  std::unique_ptr<AudioDevice> device;
  const std::vector<std::string> lines = openLogged(false, device);
  EXPECT_NE(dynamic_cast<HeadlessAudioDevice*>(device.get()), nullptr);
  EXPECT_EQ(lines, std::vector<std::string>{"audio: no sound device, playing silently"});
}

// OpenAL Soft's null output runs in real time without a sound card.
class NullSoundDevice : public testing::Test {
 protected:
  void SetUp() override {
    if (!driversAre("null")) GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    const std::vector<std::string> lines = openLogged(false, device_);
    // A skip or a fatal failure in SetUp keeps the test body from running, so the bodies can use
    // device_ without a null check.
    ASSERT_NE(dynamic_cast<OpenAlAudioDevice*>(device_.get()), nullptr);
    EXPECT_TRUE(lines.empty());
  }

  static AudioClip clipOfSeconds(double seconds, int channels = 1) {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = channels;
    // The count is for all channels together: 0.02 s in stereo is 0.02 * 22050 * 2 = 882 samples;
    // 0.05 s in mono is 1102.5, cut to 1102.
    clip.samples.assign(static_cast<size_t>(seconds * 22050 * channels), 100);
    return clip;
  }

  // Waits (a bounded time) until the voice has finished; frames keep coming meanwhile.
  bool finishesWithin(int voice, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      device_->update(0.01f);
      if (!device_->isPlaying(voice)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still playing at the deadline. Tests that expect an end allow a generous 5 s, which a pass
    // rarely uses up; tests that expect the sound to last wait a fraction of a second and always
    // pay for it.
    return false;
  }

  std::unique_ptr<AudioDevice> device_;
};

TEST_F(NullSoundDevice, OneShotPlaysThenFinishes) {
  const AudioClip clip = clipOfSeconds(0.05);
  const int voice = device_->play(clip, 0.5f, false);
  EXPECT_TRUE(device_->isPlaying(voice));
  EXPECT_TRUE(finishesWithin(voice, 5.0));
}

TEST_F(NullSoundDevice, LoopPlaysUntilStoppedAndOldVoicesStayStopped) {
  const AudioClip clip = clipOfSeconds(0.02, 2);
  const int loop = device_->play(clip, 1, true);
  // Ten times the clip's length passes, so a voice still playing here has really looped.
  EXPECT_FALSE(finishesWithin(loop, 0.2));
  device_->setVolume(loop, 0.25f);
  device_->stop(loop);
  EXPECT_FALSE(device_->isPlaying(loop));
  const int next = device_->play(clip, 1, true);
  EXPECT_NE(next, loop);
  device_->stop(loop);  // a stale voice touches nothing
  EXPECT_TRUE(device_->isPlaying(next));
  device_->stop(next);
}

TEST_F(NullSoundDevice, ManyMoreVoicesThanSourcesKeepTheMusic) {
  const AudioClip music = clipOfSeconds(0.5);
  const AudioClip effect = clipOfSeconds(0.5);
  const int musicVoice = device_->play(music, 1, true);
  int lastEffect = -1;
  // When sources run out, neither the loop nor the newest effect may be the one to go; the earlier
  // effects may.
  for (int i = 0; i < 200; ++i) lastEffect = device_->play(effect, 1, false);
  EXPECT_TRUE(device_->isPlaying(musicVoice));
  EXPECT_TRUE(device_->isPlaying(lastEffect));
}

TEST_F(NullSoundDevice, AReplacedClipIsPlayedAfresh) {
  AudioLibrary library;
  AudioClip clip = clipOfSeconds(0.05);
  clip.id = "sfx/click";
  library.add(clip);
  // Both plays go through this one reference, which must stay valid when add replaces the clip. A
  // device that kept the first sound's data for this clip would end within the 0.3 s below.
  const AudioClip& held = *library.find("sfx/click");
  EXPECT_TRUE(finishesWithin(device_->play(held, 1, false), 5.0));
  AudioClip longer = clipOfSeconds(2.0);
  longer.id = "sfx/click";
  library.add(longer);
  const int voice = device_->play(held, 1, false);
  EXPECT_FALSE(finishesWithin(voice, 0.3)) << "the new, longer sound plays";
  device_->stop(voice);
}

// The desktop holds its sounds while the window is in the background.
TEST_F(NullSoundDevice, PausedSoundsHoldThenPlayOnWhenResumed) {
  const AudioClip clip = clipOfSeconds(0.05);
  const int voice = device_->play(clip, 1, false);
  device_->setPaused(true);
  EXPECT_FALSE(finishesWithin(voice, 0.3)) << "a paused sound is held, not dropped or finished";
  device_->setPaused(false);
  EXPECT_TRUE(finishesWithin(voice, 5.0));
}

TEST_F(NullSoundDevice, EmptyClipAndUnknownVoices) {
  const AudioClip empty;
  EXPECT_FALSE(device_->isPlaying(device_->play(empty, 1, false)));
  // Neither number came from play, so stop and setVolume must ignore both.
  for (int voice : {-1, 12345}) {
    EXPECT_FALSE(device_->isPlaying(voice));
    device_->stop(voice);
    device_->setVolume(voice, 1);
  }
}

}  // namespace
}  // namespace fb
