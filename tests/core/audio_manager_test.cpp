/*
 * Checks how AudioManager finds, starts and stops sounds by name, and how a single instance lives
 * on across scene loads. makeService builds an object with five fixed entries, adds their clips to
 * the library and activates it; the tests then act through AudioManager::instance and look at the
 * sources or the log. Entries are addressed by index, music as 0 and 1 and effects from 2, so
 * their order matters.
 */
#include "tests/core/fixture_level.h"

namespace fb::test {
namespace {

struct SoundService : LevelFixture {
  ObjectRef makeService(bool mute = false) {
    World::BuildScope scope(w);
    ObjectRef o = w.create("Sound Service");
    auto& am = o->add<AudioManager>();
    am.isSoundMute = mute;
    // Besides name and clip, the two music entries differ in the fifth value, and of the two entry
    // 0 alone is playing once the service is up.
    am.sounds = {{"Menu Music", "music/menu", 1, true, true, {}},
                 {"Level Music", "music/level", 1, true, false, {}},
                 {"Click", "sfx/click", 1, false, false, {}},
                 {"Click", "sfx/other", 1, false, false, {}},
                 {"Task Complete", "sfx/task", 1, false, false, {}}};
    for (auto id : {"music/menu", "music/level", "sfx/click", "sfx/other", "sfx/task"}) {
      AudioClip clip;
      clip.id = id;
      clip.samples.assign(22050, 0);
      clip.sampleRate = 22050;
      w.audioLibrary().add(clip);
    }
    // Comes last, because entry 0 starts to play on activation and its clip has to be in the
    // library by then.
    w.activateNew(o);
    return o;
  }
  std::vector<std::string> sounds() { return w.log().lines(LogKind::Sound); }
};

TEST_F(SoundService, DuplicateNamePlaysTheFirstEntryOnly) {
  makeService();
  AudioManager::instance->Play("Click");
  EXPECT_TRUE(AudioManager::instance->sounds[2].source->isPlaying());
  EXPECT_FALSE(AudioManager::instance->sounds[3].source->isPlaying());
}

TEST_F(SoundService, UnknownNameIsLoggedEvenWhileMutedKnownNameIsSilent) {
  makeService(/*mute=*/true);
  // The name is looked up before the mute flag counts, so Clack is logged and Click leaves no
  // trace.
  AudioManager::instance->Play("Clack");
  AudioManager::instance->Play("Click");
  EXPECT_EQ(w.log().lines(LogKind::Game), std::vector<std::string>{"Sound Clack not found"});
  EXPECT_TRUE(sounds().empty());
  AudioManager::instance->Stop("Nope");
  EXPECT_EQ(w.log().lines(LogKind::Game).back(), "Sound Nope not found");
}

TEST_F(SoundService, BgControllerStartsTheTrackOfTheActiveScene) {
  w.project().scenes = {"menu", "loading", "selection"};
  w.setSceneBuilder([](World&, int) { return true; });
  makeService();
  auto* am = AudioManager::instance.get();
  EXPECT_TRUE(am->music(0)->isPlaying());  // plays on awake
  w.loadScene(0);
  frames(1);
  am->BgController(true);  // in the menu: entry 0 again, entry 1 untouched
  EXPECT_FALSE(am->music(1)->isPlaying());
  w.loadScene(2);
  frames(1);
  am->BgController(true);  // elsewhere: entry 1, without stopping entry 0
  EXPECT_TRUE(am->music(0)->isPlaying());
  EXPECT_TRUE(am->music(1)->isPlaying());
  am->BgController(false);
  EXPECT_FALSE(am->music(0)->isPlaying());
  EXPECT_FALSE(am->music(1)->isPlaying());
  // The first start is the one on awake and the second is BgController starting entry 0 again;
  // then entry 1 starts, and the last call stops both.
  EXPECT_EQ(w.log().lines(LogKind::Music),
            (std::vector<std::string>{"0 start", "0 start", "1 start", "0 stop", "1 stop"}));
}

TEST_F(SoundService, KillAllSoundsKeepsTheMusic) {
  makeService();
  AudioManager::instance->Play("Click");
  AudioManager::instance->Play("Task Complete");
  AudioManager::instance->KillAllSounds();
  EXPECT_TRUE(AudioManager::instance->music(0)->isPlaying());
  EXPECT_FALSE(AudioManager::instance->sounds[2].source->isPlaying());
  EXPECT_FALSE(AudioManager::instance->sounds[4].source->isPlaying());
}

TEST_F(SoundService, ACopyInALaterSceneRemovesItselfAndTheMuteFlagSurvives) {
  w.project().scenes = {"menu"};
  w.setSceneBuilder([this](World&, int) {
    makeService(/*mute=*/false);  // the menu scene brings its own copy every time
    return true;
  });
  makeService();
  auto* first = AudioManager::instance.get();
  // Set on the first service while the copies carry false, so a true flag after the load shows
  // that the first one was kept.
  first->isSoundMute = true;
  w.loadScene(0);
  frames(2);
  EXPECT_EQ(AudioManager::instance.get(), first);
  EXPECT_TRUE(AudioManager::instance->isSoundMute);
  EXPECT_EQ(w.findObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_TRUE(first->music(0)->isPlaying());  // the music played on through the load
}

}  // namespace
}  // namespace fb::test
