// The menu's exit pop-up on the back key.
#include "tests/shell/shell_scenes.h"

namespace fb::test {
namespace {

struct ExitPopUpMenu : ShellScenes {
  // The buttons the pop-up hides when it opens and shows again on No; the expected number of log
  // lines is derived from this list.
  const std::vector<std::string> hidden{"Play Button", "Canvas/Rate Button",
                                        "Canvas/Privacy Button", "Settings/Settings Button"};
  void SetUp() override {
    ShellScenes::SetUp();
    // Marks the first start as done, so the policy panel does not cover the menu.
    w.store().set("AdsPopUp", 1);
    boot();
    // Lets the play button's intro move finish before the back key is used.
    seconds(2.1f);
  }
  bool open() { return active("Exit Pop-up/Exit Card") && active("Exit Pop-up/Black Texture"); }
  bool anyButtonShown() {
    for (const std::string& path : hidden)
      if (at(path)->activeSelf()) return true;
    return false;
  }
  AudioPlayer& click() { return *at("Exit Pop-up")->get<AudioPlayer>(); }
};

TEST_F(ExitPopUpMenu, HoldingBackOpensItOnceHidingEachButtonWithOneLine) {
  EXPECT_FALSE(open());
  holdBackKey(5);
  EXPECT_TRUE(open());
  EXPECT_FALSE(anyButtonShown());
  // One line for each of the four buttons, however long the key is held: reopening on every frame
  // would give more.
  EXPECT_EQ(count(LogKind::Game, "Exit Button Pressed"), hidden.size());

  tap("Exit Pop-up/Exit Card/No Button");
  EXPECT_FALSE(open());
  EXPECT_FALSE(app.quitRequested());
  for (const std::string& path : hidden) EXPECT_TRUE(at(path)->activeSelf()) << path;
  EXPECT_TRUE(click().isPlaying());
}

TEST_F(ExitPopUpMenu, NoWhileBackIsStillHeldOpensItAgainAtOnce) {
  holdBackKey();
  // Set directly so that the key stays down during the frames the tap runs.
  w.input().backKey = true;
  tap("Exit Pop-up/Exit Card/No Button");
  w.input().backKey = false;
  EXPECT_TRUE(open());
  // Four lines from the first opening and four from the second.
  EXPECT_EQ(count(LogKind::Game, "Exit Button Pressed"), 2 * hidden.size());
}

TEST_F(ExitPopUpMenu, YesQuitsAndItsClickIsHeardWhileEffectsAreMuted) {
  audio().isSoundMute = true;
  holdBackKey();
  tap("Exit Pop-up/Exit Card/Yes Button");
  EXPECT_TRUE(app.quitRequested());
  // The click plays on the pop-up's own AudioPlayer, which the mute flag of the sound service does
  // not silence.
  EXPECT_TRUE(click().isPlaying());
  EXPECT_EQ(click().clip, "sfx/popup_click");
}

}  // namespace
}  // namespace fb::test
