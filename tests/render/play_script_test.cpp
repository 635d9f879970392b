// --play's scripts: the simulator's language, cut into steps at "## " headings, one picture
// name per step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/play_script.h"

namespace fb {
namespace {

// Reduces a step to the script lines its commands came from, enough to tell which step each
// command landed in.
std::vector<int> linesOf(const PlayStep& step) {
  std::vector<int> lines;
  for (const sim::Command& c : step.commands) lines.push_back(c.line);
  return lines;
}

TEST(PlayScript, CutsAtHeadingsAndNamesAPicturePerStep) {
  const std::string text =
      "start 3\n"                           // 1
      "wait 0.5\n"                          // 2
      "\n"                                  // 3
      "## screws\n"                         // 4
      "tap A\n"                             // 5
      "# an aside\n"                        // 6
      "tap B\n"                             // 7
      "  ##   Broken  parts, then TRAY!\n"  // 8: blanks around the heading are not part of it
      "## \n"                               // 9: an empty step
      "##not a heading\n"                   // 10
      "wait 1";                             // 11, no newline at the end
  std::string error;
  const auto script = parsePlayScript(text, "play.txt", &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->startScene, 3);
  EXPECT_EQ(script->startLine, 1);
  // Three headings plus the commands ahead of the first one make four steps.
  ASSERT_EQ(script->steps.size(), 4u);
  EXPECT_EQ(script->steps[0].heading, "");
  EXPECT_EQ(script->steps[0].shotName, "");
  // The start command stays among the step's commands even though its scene is also reported in
  // startScene.
  EXPECT_EQ(linesOf(script->steps[0]), (std::vector<int>{1, 2}));
  EXPECT_EQ(script->steps[1].heading, "screws");
  EXPECT_EQ(script->steps[1].shotName, "01-screws.png");
  EXPECT_EQ(linesOf(script->steps[1]), (std::vector<int>{5, 7}));
  // The heading keeps its capitals and double blank; only the picture name is lowered and has each
  // run of other characters turned into one dash.
  EXPECT_EQ(script->steps[2].heading, "Broken  parts, then TRAY!");
  EXPECT_EQ(script->steps[2].shotName, "02-broken-parts-then-tray.png");
  EXPECT_TRUE(script->steps[2].commands.empty());
  EXPECT_EQ(script->steps[3].shotName, "03-step.png");
  EXPECT_EQ(linesOf(script->steps[3]), (std::vector<int>{11}));
  // The end picture takes the number after the last heading's, here 3 + 1.
  EXPECT_EQ(script->endShotName, "04-end.png");
}

TEST(PlayScript, WithoutStartOrHeadingsEverythingIsOneStep) {
  const auto script = parsePlayScript("wait 1\nframes 2\n", "play.txt", nullptr);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->startScene, 0);
  // Script lines count from 1, so 0 means that there is no start command.
  EXPECT_EQ(script->startLine, 0);
  ASSERT_EQ(script->steps.size(), 1u);
  EXPECT_EQ(script->steps[0].commands.size(), 2u);
  EXPECT_EQ(script->endShotName, "01-end.png");
}

TEST(PlayScript, ABadLineIsReportedWithTheScriptAndLine) {
  std::string error;
  EXPECT_FALSE(parsePlayScript("## one\nwait 1\ntpa Lens\n", "play.txt", &error));
  EXPECT_EQ(error.rfind("play.txt:3: ", 0), 0u) << error;
  EXPECT_FALSE(readPlayScript("no/such/script.txt", &error));
  EXPECT_NE(error.find("no/such/script.txt"), std::string::npos) << error;
  // A folder, a script that never ends, one that would play for too long.
  EXPECT_FALSE(readPlayScript("/tmp", &error));
  EXPECT_EQ(error, "cannot read /tmp: Is a directory");
  EXPECT_FALSE(readPlayScript("/dev/zero", &error));
  EXPECT_EQ(error, "/dev/zero: longer than 1048576 bytes, the most a script may be");
  // The limit covers the whole script, not one step: 3000 + 601 = 3601 seconds, and the line that
  // passes 3600 is the one reported.
  EXPECT_FALSE(parsePlayScript("wait 3000\n## later\nwait 601\n", "play.txt", &error));
  EXPECT_EQ(error.rfind("play.txt:3: the script plays longer than 3600 seconds", 0), 0u) << error;
}

TEST(PlayScript, SlugsAreShortLowerCaseAndSafeForFileNames) {
  struct Case {
    const char* heading;
    const char* slug;
  };
  // Separators at either end are dropped, so "../../etc" cannot lead out of the picture folder,
  // and a heading with nothing left becomes "step". The long heading keeps three words and two
  // dashes, 32 characters, with no dash left hanging at the cut.
  const Case cases[] = {
      {"screws back", "screws-back"},
      {"--Lens--", "lens"},
      {"caf\xc3\xa9 / 2", "caf-2"},  // bytes outside ASCII letters and digits are separators
      {"../../etc", "etc"},
      {"", "step"},
      {"!!!", "step"},
      {"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeee", "aaaaaaaaaa-bbbbbbbbbb-cccccccccc"},
  };
  for (const Case& c : cases) EXPECT_EQ(stepSlug(c.heading), c.slug) << c.heading;
}

}  // namespace
}  // namespace fb
