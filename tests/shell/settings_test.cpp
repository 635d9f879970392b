// The settings panel: pause and drag lock, the music and sound switches, home.
#include "shell/scene_flow.h"
#include "tests/shell/shell_scenes.h"

namespace fb::test {
namespace {

// Path prefix for everything on the panel's card; it ends in a slash so that a child's name can be
// appended directly.
constexpr const char* kCard = "Settings/Panel/Card/";

struct Settings : ShellScenes {
  void SetUp() override {
    ShellScenes::SetUp();
    w.store().set("AdsPopUp", 1);
    boot();
  }
  void openPanel() { tap("Settings/Settings Button"); }
  void tapOnCard(const std::string& button) { tap(kCard + button); }
  bool shown(const std::string& picture) { return at(kCard + picture)->activeSelf(); }
  // Goes through the loading scene as the game does, then runs one frame so that the level's
  // objects have started.
  void enterLevel() {
    ASSERT_TRUE(changeSceneViaLoading(3));
    finishLoading();
    frames(1);
    ASSERT_EQ(w.activeScene(), 3);
  }
};

TEST_F(Settings, OpeningPausesTheGameSilentlyAndFreezesTheIntroMove) {
  // About half of the intro move, which takes roughly two seconds.
  seconds(1);
  w.log().clear();
  openPanel();
  const float halfWay = at("Play Button")->worldPosition().y;
  EXPECT_TRUE(Settinghandler::isDrag);
  EXPECT_EQ(w.timeScale(), 0);
  EXPECT_TRUE(active("Settings/Panel"));
  EXPECT_TRUE(lines(LogKind::Sound).empty());
  // Long enough to finish the move if it were still running; the helper's frames go on, but the
  // game's time stands still.
  seconds(3);
  EXPECT_FLOAT_EQ(at("Play Button")->worldPosition().y, halfWay);
  // Still clearly below the resting height of -2.08, which shows that the move really was caught
  // on its way.
  EXPECT_LT(halfWay, -2.5f);
  EXPECT_FALSE(at("Play Button")->get<Animator>()->enabled());

  tapOnCard("Close Button");
  EXPECT_EQ(lines(LogKind::Sound), std::vector<std::string>{"Click"});
  EXPECT_FALSE(Settinghandler::isDrag);
  EXPECT_FALSE(active("Settings/Panel"));
  // With the second before the pause this makes 2.2 s of running time, enough to complete the
  // move.
  seconds(1.2f);
  EXPECT_FLOAT_EQ(at("Play Button")->worldPosition().y, -2.08f);
}

TEST_F(Settings, MutingSilencesEveryEffectAndItsOwnClickButNotTheMusic) {
  openPanel();
  w.log().clear();
  tapOnCard("Sound Button");
  // The mute takes effect before the button's own click would sound, so the log stays empty below.
  EXPECT_TRUE(audio().isSoundMute);
  EXPECT_TRUE(shown("Sound Button/Sound Off"));
  EXPECT_FALSE(shown("Sound Button/Sound On"));
  audio().Play("Task Complete");
  EXPECT_TRUE(lines(LogKind::Sound).empty());
  EXPECT_TRUE(musicPlaying(0));

  tapOnCard("Close Button");
  enterLevel();  // the next panel starts with the real state of the sound service
  EXPECT_TRUE(shown("Sound Button/Sound Off"));
  openPanel();
  tapOnCard("Sound Button");
  EXPECT_FALSE(audio().isSoundMute);
  EXPECT_TRUE(shown("Sound Button/Sound On"));
  // The log was last cleared before muting, so this single click is the one from switching the
  // sound back on; closing the panel while muted added nothing.
  EXPECT_EQ(lines(LogKind::Sound), std::vector<std::string>{"Click"});
}

TEST_F(Settings, TheMusicSwitchStopsBothTracksAndStartsTheTrackOfTheScene) {
  struct Case {
    bool inLevel;
    std::vector<std::string> music;
  };
  // The menu plays track 0 and the level track 1. Only the track that was playing logs a stop, so
  // each case expects a single stop and a single start. The second case carries on in the same
  // world, entering the level from the menu.
  for (const Case& c : {Case{false, {"0 stop", "0 start"}}, Case{true, {"1 stop", "1 start"}}}) {
    SCOPED_TRACE(c.inLevel);
    if (c.inLevel) enterLevel();
    openPanel();
    w.log().clear();
    tapOnCard("Music Button");
    // Exactly one of the two pictures may be shown, whichever state the switch is in.
    EXPECT_NE(shown("Music Button/Music On"), shown("Music Button/Music Off"));
    tapOnCard("Music Button");
    EXPECT_TRUE(shown("Music Button/Music On"));
    EXPECT_EQ(lines(LogKind::Music), c.music);
    EXPECT_EQ(count(LogKind::Sound, "Click"), 2u);
    tapOnCard("Close Button");
  }
}

TEST_F(Settings, AnyOtherSwitchNumberOnlyClicks) {
  openPanel();
  w.log().clear();
  // Sent straight to the handler, since this way any number can be passed: those it does not know
  // change neither switch but still click.
  for (int32_t ind : {0, 3, -1}) w.sendMessage(at("Settings"), "SoundMusicBtnClicked", ind);
  EXPECT_EQ(lines(LogKind::Sound), (std::vector<std::string>{"Click", "Click", "Click"}));
  EXPECT_TRUE(lines(LogKind::Music).empty());
  EXPECT_FALSE(audio().isSoundMute);
  EXPECT_TRUE(shown("Music Button/Music On"));
  EXPECT_TRUE(shown("Sound Button/Sound On"));
}

TEST_F(Settings, HomeFromTheOpenPanelLeavesTheLockClearedAndTimeRunning) {
  enterLevel();
  openPanel();
  w.log().clear();
  tapOnCard("Home Button");
  // The lock is a static member and outlives the scene, so Home itself has to clear it; the
  // loading scene is already active here.
  EXPECT_FALSE(Settinghandler::isDrag);
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_EQ(LoadingScene::sceneInd, 0);
  EXPECT_EQ(lines(LogKind::Sound), std::vector<std::string>{"Click"});
  EXPECT_EQ(w.activeScene(), 1);
  finishLoading();
  frames(1);
  EXPECT_EQ(w.activeScene(), 0);
  // Checked again in the menu, whose new panel must start closed with neither the lock nor the
  // pause carried over.
  EXPECT_FALSE(Settinghandler::isDrag);
  EXPECT_EQ(w.timeScale(), 1);
  EXPECT_FALSE(active("Settings/Panel"));
}

}  // namespace
}  // namespace fb::test
