// The scripted player's frame hook, which --play draws every frame from: called once per frame
// the script advances, and a false from it ends the run there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "apps/common/game.h"
#include "apps/sim/player.h"
#include "apps/sim/script.h"

namespace fb {
namespace {

struct PlayerFrameHook : ::testing::Test {
  Game game{ScriptRegistration{}};  // the plain scene uses built-in components only
  std::ostringstream out, err;
  sim::Player player{game, 60, out, err, "t.txt"};
  int frames = 0;

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(game.loadContent(FB_PLAIN_CONTENT, error)) << error;
    game.start(0);
  }
  std::optional<sim::ParseError> play(const std::string& script) {
    const sim::ScriptResult parsed = sim::parseScript(script);
    EXPECT_FALSE(parsed.error);
    return player.run(parsed.commands);
  }
};

constexpr const char* kScript = "frames 10\ntap Lens\nwait 1\ndump Lens\n";

TEST_F(PlayerFrameHook, SeesEveryFrameOfTheScript) {
  player.afterFrame = [&] {
    ++frames;
    return true;
  };
  EXPECT_FALSE(play(kScript));
  EXPECT_EQ(frames, 10 + 2 + 60);  // a tap is a press frame and a release frame
  EXPECT_FALSE(player.stopped());
  EXPECT_NE(out.str().find("dump Lens"), std::string::npos) << out.str();
}

TEST_F(PlayerFrameHook, FalseEndsTheRunAndSkipsTheRest) {
  player.afterFrame = [&] { return ++frames < 30; };
  EXPECT_FALSE(play(kScript));
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(player.stopped());
  EXPECT_FALSE(player.gameQuit());
  EXPECT_NEAR(game.world().gameTime(), 30.0 / 60, 1e-6);
  EXPECT_EQ(out.str().find("dump"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace fb
