// The desktop game's command line: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/desktop_options.h"

namespace fb {
namespace {

// Runs argument lists through parseDesktopOptions and checks either the returned fields or the
// refusal and its message. The helper takes its list by value and puts a program name in front, so
// tests write only the options and their own lists stay unchanged. Accepted lines are read back
// field by field, while refused ones go through a table that pairs each list with text its error
// must contain.
std::optional<DesktopOptions> parse(std::vector<const char*> args, std::string* error = nullptr) {
  args.insert(args.begin(), "fixbench");
  return parseDesktopOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(DesktopOptions, ReadsEveryOption) {
  const auto o = parse({"--scene", "3", "--data-dir", "saves", "--mute", "--screenshot", "a.png",
                        "--after", "2.5", "--size", "1280x720"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->scene, 3);
  EXPECT_EQ(o->dataDir, "saves");
  EXPECT_TRUE(o->mute);
  EXPECT_EQ(o->screenshot, "a.png");
  EXPECT_FLOAT_EQ(o->after, 2.5f);
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 720);
  EXPECT_FALSE(o->help);
}

// --mute, --size and --data-dir may accompany --play, unlike --scene, --screenshot and
// --exit-after-first-frame, which the refusal table below pairs with it and expects to fail.
TEST(DesktopOptions, ReadsPlayOptions) {
  const auto o = parse({"--play", "repair.txt", "--screenshot-each-step", "shots", "--mute",
                        "--size", "960x540", "--data-dir", "saves"});
  ASSERT_TRUE(o);
  EXPECT_EQ(o->play, "repair.txt");
  EXPECT_EQ(o->stepShotsDir, "shots");
  EXPECT_TRUE(o->mute);
  EXPECT_EQ(o->width, 960);
  EXPECT_EQ(o->dataDir, "saves");
}

TEST(DesktopOptions, RefusesWhatItCannotUse) {
  struct Case {
    std::vector<const char*> args;
    // A substring of the error, not the whole message, so wording around it can change as long as
    // the option or hint is still named.
    const char* mentions;
  };
  const Case cases[] = {
      {{"--scene"}, "--scene"},
      {{"--scene", "two"}, "--scene"},
      {{"--scene", "-1"}, "--scene"},
      {{"--after", "3"}, "--screenshot"},  // a wait with nothing to take
      {{"--screenshot", "a.png", "--after", "-1"}, "--after"},
      {{"--screenshot", "a.png", "--after", "nan"}, "--after"},
      {{"--size", "1280"}, "--size"},
      {{"--size", "10x10"}, "--size wants WIDTHxHEIGHT, each from 64 to 16384"},
      {{"--size", "20000x720"}, "each from 64 to 16384"},
      {{"--screenshot"}, "--screenshot"},
      {{"--fullscreen"}, "--fullscreen"},
      {{"--play"}, "--play"},
      {{"--screenshot-each-step", "shots"}, "--play"},  // pictures of no script
      {{"--play", "a.txt", "--screenshot-each-step"}, "--screenshot-each-step"},
      {{"--play", "a.txt", "--scene", "3"}, "start"},  // the script names its scene
      {{"--play", "a.txt", "--screenshot", "a.png"}, "--screenshot-each-step"},
      {{"--play", "a.txt", "--exit-after-first-frame"}, "--exit-after-first-frame"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The label is only the row's first argument, so rows starting with the same option are told
    // apart by their error text.
    EXPECT_FALSE(parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fb
