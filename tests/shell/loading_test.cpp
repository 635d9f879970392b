// The loading scene: its displays, the banner and full-screen advert, the music at the menu
// border, and the hand-over to the target scene.
#include "shell/scene_flow.h"
#include "tests/shell/shell_scenes.h"

namespace fb::test {
namespace {

struct Loading : ShellScenes {
  void SetUp() override {
    ShellScenes::SetUp();
    w.store().set("AdsPopUp", 1);
    boot();
  }
  // Goes to `target` through the loading scene and waits until it has started.
  void go(int32_t target) {
    ASSERT_TRUE(changeSceneViaLoading(target));
    frames(2);
    ASSERT_EQ(w.activeScene(), 1);
    finishLoading();
    ASSERT_EQ(w.activeScene(), target);
    frames(1);
  }
};

TEST_F(Loading, ShowsTheDisplayForTheConnectionAndAsksForTheBannerEither) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online);
    app.setInternetReachable(online);
    w.log().clear();
    ASSERT_TRUE(changeSceneViaLoading(2));
    frames(2);
    EXPECT_EQ(active("Loading Ad"), online);
    EXPECT_EQ(active("Loading Offline"), !online);
    EXPECT_EQ(lines(LogKind::Ad), std::vector<std::string>{"show banner"});
    finishLoading();
  }
}

TEST_F(Loading, TheBarAsksForAFullScreenAdvertThenHandsOverOnce) {
  w.log().clear();
  ASSERT_TRUE(changeSceneViaLoading(2));
  seconds(3);
  EXPECT_EQ(lines(LogKind::Ad),
            (std::vector<std::string>{"show banner", "show full-screen", "hide banner"}));
  EXPECT_EQ(lines(LogKind::Scene), (std::vector<std::string>{"1", "2"}));
  double fullScreenAt = 0, sceneAt = 0;
  for (const auto& e : w.log().entries()) {
    if (e.kind == LogKind::Ad && e.text == "show full-screen") fullScreenAt = e.time;
    if (e.kind == LogKind::Scene && e.text == "2") sceneAt = e.time;
  }
  EXPECT_NEAR(sceneAt - fullScreenAt, 1.0, 0.05);
}

TEST_F(Loading, TheMusicChangesOnlyAtTheMenuBorder) {
  go(2);  // menu -> selection: the level music takes over
  EXPECT_FALSE(musicPlaying(0));
  EXPECT_TRUE(musicPlaying(1));
  w.log().clear();
  go(3);  // selection -> level: nothing changes
  go(2);  // level -> selection: nothing changes
  EXPECT_TRUE(lines(LogKind::Music).empty());
  go(0);  // home: back to the menu music, and the banner stays up
  EXPECT_EQ(lines(LogKind::Music), (std::vector<std::string>{"1 stop", "0 start"}));
  EXPECT_EQ(count(LogKind::Ad, "hide banner"), 2u);  // from the two trips before
}

TEST_F(Loading, MusicSwitchedOffStaysOffAcrossSceneChanges) {
  go(3);
  tap("Settings/Settings Button");
  tap("Settings/Panel/Card/Music Button");  // both tracks stop
  tap("Settings/Panel/Card/Close Button");
  w.log().clear();
  go(2);
  go(0);
  EXPECT_TRUE(lines(LogKind::Music).empty());
  EXPECT_FALSE(musicPlaying(0));
  EXPECT_FALSE(musicPlaying(1));
  // The menu's panel shows the music as off.
  EXPECT_TRUE(at("Settings/Panel/Card/Music Button/Music Off")->activeSelf());
  EXPECT_FALSE(at("Settings/Panel/Card/Music Button/Music On")->activeSelf());
}

TEST_F(Loading, AGadgetWithoutABuiltSceneIsRefusedAndNothingChanges) {
  w.log().clear();
  EXPECT_FALSE(changeSceneViaLoading(5));
  frames(2);
  EXPECT_EQ(w.activeScene(), 0);
  EXPECT_EQ(LoadingScene::sceneInd, 0);
  EXPECT_EQ(lines(LogKind::Warning),
            std::vector<std::string>{"scene 5 is not in the build; staying here"});
}

}  // namespace
}  // namespace fb::test
