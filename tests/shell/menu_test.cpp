// The main menu scene: first start, the play button's intro, the rate and privacy buttons.
#include "tests/shell/shell_scenes.h"

namespace fb::test {
namespace {

struct Menu : ShellScenes {
  // Until the intro has ended the play button cannot be pressed.
  void waitForIntro() { seconds(2.1f); }
};

TEST_F(Menu, FirstStartShowsThePolicyAndStoresBothFlagsLaterStartsDoNot) {
  boot();
  EXPECT_TRUE(active("Canvas/Policy Panel"));
  EXPECT_EQ(w.store().get("AdsPopUp", 0), 1);
  EXPECT_EQ(w.store().get("ConsentSet", 0), 1);
  EXPECT_TRUE(app.screenAlwaysOn());
  EXPECT_FALSE(app.multiTouch());
  EXPECT_FLOAT_EQ(w.camera().aspect, 1.7708334f);
  EXPECT_EQ(lines(LogKind::Ad), std::vector<std::string>{"initialise"});

  tap("Canvas/Policy Panel/Policy Card/OK Button");
  EXPECT_FALSE(active("Canvas/Policy Panel"));
  EXPECT_EQ(count(LogKind::Sound, "Click"), 1u);

  w.log().clear();
  w.loadScene(0);  // the next start of the menu (as on the way home)
  frames(2);
  EXPECT_FALSE(active("Canvas/Policy Panel"));
  EXPECT_EQ(lines(LogKind::Store), std::vector<std::string>{"ConsentSet=1"});

  tap("Canvas/Privacy Button");  // until the player asks for it again
  EXPECT_TRUE(active("Canvas/Policy Panel"));
}

TEST_F(Menu, PlayIgnoresPressesDuringItsIntroMove) {
  w.store().set("AdsPopUp", 1);
  boot();
  for (int i = 0; i < 5; ++i) {
    seconds(0.35f);
    tap("Play Button");  // where the button is right now, on its way up
  }
  EXPECT_EQ(count(LogKind::Sound, "Playbtn"), 0u);
  EXPECT_EQ(w.activeScene(), 0);

  waitForIntro();
  const Vec3 rest = at("Play Button")->worldPosition();
  EXPECT_FLOAT_EQ(rest.x, 0.06f);
  EXPECT_FLOAT_EQ(rest.y, -2.08f);
  EXPECT_TRUE(at("Play Button")->get<Animator>()->enabled());

  tap("Play Button");
  EXPECT_EQ(count(LogKind::Sound, "Playbtn"), 1u);
  EXPECT_EQ(w.activeScene(), 1);
  EXPECT_EQ(LoadingScene::sceneInd, 2);
  finishLoading();
  EXPECT_EQ(w.activeScene(), 2);
}

TEST_F(Menu, RateOpensTheStorePageOfThePackage) {
  boot();
  tap("Canvas/Policy Panel/Policy Card/OK Button");
  tap("Canvas/Rate Button");
  EXPECT_EQ(app.openedLinks(), std::vector<std::string>{"market://details?id=org.fixbench.game"});
  EXPECT_EQ(count(LogKind::Sound, "Click"), 2u);
}

TEST_F(Menu, WithTheSettingsPanelOpenNoMenuButtonReactsOrSounds) {
  w.store().set("AdsPopUp", 1);
  boot();
  waitForIntro();
  tap("Settings/Settings Button");
  ASSERT_TRUE(Settinghandler::isDrag);
  w.log().clear();

  // The panel's backdrop swallows taps; the handlers themselves refuse while the lock is set.
  // (The play button itself lies under the panel's home button.)
  for (const char* path : {"Canvas/Rate Button", "Canvas/Privacy Button"}) tap(path);
  for (const char* method : {"Playbtn", "RateUs", "PrivacyPanel", "PolicyOk"})
    w.sendMessage(at("Menu Manager"), method);
  frames(1);
  EXPECT_TRUE(lines(LogKind::Sound).empty());
  EXPECT_TRUE(app.openedLinks().empty());
  EXPECT_FALSE(active("Canvas/Policy Panel"));
  EXPECT_TRUE(active("Settings/Settings Button"));
  EXPECT_EQ(w.activeScene(), 0);

  tap("Settings/Panel/Card/Close Button");
  EXPECT_FALSE(Settinghandler::isDrag);
  EXPECT_EQ(w.timeScale(), 1);
  tap("Play Button");
  EXPECT_EQ(count(LogKind::Sound, "Playbtn"), 1u);
}

}  // namespace
}  // namespace fb::test
