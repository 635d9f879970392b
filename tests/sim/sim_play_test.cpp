// The scripted player on a small fixture scene: what it does to the game and what it prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "apps/sim/output_lines.h"
#include "apps/sim/sim_run.h"
#include "tests/sim/fixture_scripts.h"

namespace fb::sim {
namespace {

// Runs short player scripts against the fixture scenes and compares the text that comes back.
// play() feeds one script to runSim and returns the exit code with both streams; the tests then
// compare the whole output or look for single lines with hasLine. Game time moves in whole frames,
// so a stamp gives a frame number: at 60 frames a second 0.02 is frame 1 and 0.23 is frame 14. The
// last test checks line formats without running a game.
struct Played {
  int code = -1;
  std::string out, err;
};

// The script name is fixed, so a message about a script line starts with t.txt and the line
// number, and a test can rule such messages out by searching the error text for t.txt.
Played play(std::string_view script, int fps = 60, const std::string& storeFile = {}) {
  SimOptions options;
  options.scriptName = "t.txt";
  options.contentDir = FB_SIM_FIXTURE_CONTENT;
  options.fps = fps;
  options.storeFile = storeFile;
  std::ostringstream out, err;
  Played p;
  p.code = runSim(options, script, out, err, test::registerFixtureScripts);
  p.out = out.str();
  p.err = err.str();
  return p;
}

// The added newlines make this match whole lines, the first one included: "1.05 log moved" is not
// found inside "11.05 log moved". A last line without its newline is not found.
bool hasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The boot lines every fixture run starts with.
constexpr const char* kBoot =
    "0.00 scene 0\n"
    "0.00 log menu started\n"
    "0.00 ad initialise\n"
    "0.00 scene 1\n";

// The three equal store lines have three sources: the save made by the tap, the store command and
// the print at the end of the run. None of them moves time on, so they share the stamp 0.03.
TEST(SimPlay, BootsTheMenuFirstThenTapsAndPrintsTheStore) {
  const Played p = play("start 1\ntap Lamp\nstore\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  // Press on the first frame, release one frame later; the store again at the end.
  EXPECT_EQ(p.out, std::string(kBoot) +
                       "0.02 log pressed Lamp\n"
                       "0.03 log released Lamp\n"
                       "0.03 store Taps=1\n"
                       "0.03 store Taps=1\n"
                       "0.03 store Taps=1\n");
}

// Lamp's tap uses frames 1 and 2, so Mover is pressed on frame 3, 3/60 = 0.05 s, and its move ends
// at 1.05. The release is frame 4 and the wait adds 72 frames: 76/60 = 1.27.
TEST(SimPlay, GameTimeAdvancesInFixedFrameSteps) {
  // The mover is pressed on frame 3 and its 1 s move ends 1 s later, at either frame rate.
  Played p = play("start 1\ntap Lamp\ntap Mover\nwait 1.2\ndump Mover\n");
  EXPECT_TRUE(hasLine(p.out, "1.05 log moved")) << p.out;
  EXPECT_TRUE(hasLine(p.out,
                      "1.27 dump Mover active=1 pos=-1.00,-3.00 collider=on order=2 "
                      "alpha=1.00"))
      << p.out;
  p = play("start 1\ntap Mover\nwait 1.2\n", 30);
  EXPECT_TRUE(hasLine(p.out, "1.03 log moved")) << p.out;
}

TEST(SimPlay, DragHoldsTheItemUntilTheSlotTakesIt) {
  const Played p = play("start 1\ndrag \"Part A\" to Tray/\"Slot A\"\nwait 1.1\ndump \"Part A\"\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  EXPECT_TRUE(hasLine(p.out, "0.23 log took Part A")) << p.out;
  EXPECT_TRUE(hasLine(p.out, "1.23 log placed on Slot A")) << p.out;
  // The part is taken on frame 14, the drag ends on frame 15 and the wait adds 66 frames: 81/60 =
  // 1.35. By then the part has settled at (-1, -2), the place of Slot A itself.
  EXPECT_TRUE(hasLine(p.out,
                      "1.35 dump Part A active=1 pos=-1.00,-2.00 collider=on order=5 "
                      "alpha=1.00"))
      << p.out;
  // Taken items never see the release.
  EXPECT_EQ(p.out.find("dropped"), std::string::npos) << p.out;
  EXPECT_EQ(p.err.find("t.txt"), std::string::npos) << p.err;
}

TEST(SimPlay, DragFollowsAMovingTargetAndWarnsWhenNothingTakesTheItem) {
  const Played p = play("start 1\ntap Mover\ndrag Buffer to Mover\ndump Buffer\n");
  EXPECT_EQ(p.code, kSimOk);
  // 2 frames of tap, 1 press, 15 of glide, 120 of hold, 1 release.
  EXPECT_TRUE(hasLine(p.out, "2.32 log dropped Buffer")) << p.out;
  // Buffer is let go at (-1, -3), where the Mover's finished move leaves it in the frame-step
  // test, so the pointer followed the target through its whole move.
  EXPECT_TRUE(hasLine(p.out,
                      "2.32 dump Buffer active=1 pos=-1.00,-3.00 collider=on order=0 "
                      "alpha=1.00"))
      << p.out;
  // An item that nobody takes is a warning and the run still ends with kSimOk. The 2 s are the 120
  // frames of hold counted above.
  EXPECT_NE(p.err.find("t.txt:3: warning: \"Buffer\" was not taken by \"Mover\" within 2 s"),
            std::string::npos)
      << p.err;
}

TEST(SimPlay, DragAndDeliverWaitForATargetThatThePressBringsIn) {
  // The press slides the tray in from x 12 (over 1 s): the part is held still until its slot's
  // centre is on the screen, then glides after it and is taken while the tray is still coming.
  struct Case {
    const char* command;
    const char* took;
  };
  for (const Case& c : {Case{"drag \"Part C\" to \"Sliding Tray/Slot C\"", "Part C"},
                        Case{"deliver \"Part C\"", "Part C"},
                        // No slot of its own: the first open one that accepts it, which is
                        // off the screen until the press.
                        Case{"deliver \"Part E\"", "Part E"}}) {
    const Played p = play("start 3\n" + std::string(c.command) + "\ndump \"Sliding Tray\"\n");
    EXPECT_EQ(p.code, kSimOk) << c.command << p.err;
    EXPECT_EQ(p.err.find("t.txt"), std::string::npos) << c.command << p.err;
    EXPECT_TRUE(hasLine(p.out, "0.60 log took " + std::string(c.took))) << c.command << p.out;
    // Frame 37, one after the take: the tray is at x 4.51, inside the view's edge at 8.85 but
    // still on its way.
    EXPECT_TRUE(hasLine(p.out,
                        "0.62 dump Sliding Tray active=1 pos=4.51,-2.00 collider=none "
                        "order=none alpha=none"))
        << c.command << p.out;
    EXPECT_EQ(p.out.find("dropped"), std::string::npos) << c.command << p.out;
  }
}

TEST(SimPlay, RubAllFindsTheToolByItsKind) {
  // No script field holds the polish: the kind names it.
  const Played p = play("start 3\nrub all Buffer\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  EXPECT_TRUE(hasLine(p.out, "0.28 log clean Smudge")) << p.out;
  EXPECT_TRUE(hasLine(p.out, "0.30 log dropped Polish")) << p.out;
  // On the bench scene it is the same gesture as naming the tool.
  const std::string named = play("start 1\nrub Buffer\n").out;
  EXPECT_EQ(play("start 1\nrub all Buffer\n").out, named);
}

TEST(SimPlay, PressMovetoRelease) {
  const Played p = play("start 1\npress \"Part B\"\nmoveto 0 0.5\ndump \"Part B\"\nrelease\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  // One frame of press and 15 of movement make frame 16, 16/60 = 0.27. The dump comes before the
  // release on frame 17, so it shows the part while it is still held.
  EXPECT_TRUE(hasLine(p.out,
                      "0.27 dump Part B active=1 pos=0.00,0.50 collider=on order=5 "
                      "alpha=1.00"))
      << p.out;
  EXPECT_TRUE(hasLine(p.out, "0.28 log dropped Part B")) << p.out;
}

TEST(SimPlay, ReferencesThroughScriptFields) {
  // A reference may go through a list index and on into a further field. The dump names the object
  // it ends at: parts[1].myMainObj comes out as Tray/Slot A, and sparks as Bench itself.
  const Played p =
      play("start 1\ntap Bench.parts[0]\ndump Bench.parts[1].myMainObj\ndump Bench.sparks\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  EXPECT_TRUE(hasLine(p.out, "0.02 log pressed Lamp")) << p.out;
  EXPECT_TRUE(hasLine(p.out,
                      "0.03 dump Tray/Slot A active=1 pos=-1.00,-2.00 collider=on "
                      "order=0 alpha=1.00"))
      << p.out;
  EXPECT_TRUE(hasLine(p.out,
                      "0.03 dump Bench active=1 pos=0.00,0.00 collider=none order=none "
                      "alpha=none"))
      << p.out;
}

TEST(SimPlay, UIButtonsClickAtTheirCanvasPlace) {
  const Played p = play("start 1\ntap UI/Reset\n");
  EXPECT_TRUE(hasLine(p.out, "0.03 log reset")) << p.out;
}

TEST(SimPlay, DeliverAllAndRubUseTheDropTargets) {
  const Played p = play("start 1\ndeliver all Part\nrub Buffer\ndump \"Dirt 2\"\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  // Part A goes to its own slot; Part B to the first open slot that accepts it.
  EXPECT_TRUE(hasLine(p.out, "0.23 log took Part A")) << p.out;
  // Each delivery takes 15 frames: Part A is pressed on frame 1 and taken on frame 14, Part B
  // pressed on frame 16 and taken on frame 29, 29/60 = 0.48.
  EXPECT_TRUE(hasLine(p.out, "0.48 log took Part B")) << p.out;
  // One press of the buffer cleans both spots in turn, then it is released.
  EXPECT_TRUE(hasLine(p.out, "0.78 log clean Dirt 1")) << p.out;
  EXPECT_TRUE(hasLine(p.out, "1.05 log clean Dirt 2")) << p.out;
  EXPECT_TRUE(hasLine(p.out, "1.07 log dropped Buffer")) << p.out;
  // A part settles for 1 s after it is taken, and Part A was taken at 0.23, so the count is
  // already 2 while both parts are still settling.
  EXPECT_TRUE(hasLine(p.out, "1.07 store Placed=2")) << p.out;
  EXPECT_EQ(p.err.find("t.txt"), std::string::npos) << p.err;
}

TEST(SimPlay, BackKeyIsHeldForOneFrame) {
  const Played p = play("start 1\nkey back\nframes 3\n");
  EXPECT_EQ(p.out, std::string(kBoot) + "0.02 log back key\n");
}

TEST(SimPlay, QuitEndsTheScriptAndStillPrintsTheStore) {
  // Exit acts on its press, frame 3 (0.05). The last tap never runs, which is why Taps stays at 1.
  const Played p = play("start 1\ntap Lamp\ntap Exit\ntap Lamp\n");
  EXPECT_EQ(p.code, kSimOk) << p.err;
  EXPECT_EQ(p.out, std::string(kBoot) +
                       "0.02 log pressed Lamp\n"
                       "0.03 log released Lamp\n"
                       "0.03 store Taps=1\n"
                       "0.05 quit\n"
                       "0.05 store Taps=1\n");
}

TEST(SimPlay, StoreFileKeepsValuesBetweenRuns) {
  // The process id keeps test processes that run side by side apart. The folder is cleared first
  // in case an earlier process with the same id left one behind.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fb-sim-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string file = (dir / "store.txt").string();
  EXPECT_EQ(play("start 1\ntap Lamp\n", 60, file).code, kSimOk);
  const Played second = play("start 1\nstore\ntap Lamp\n", 60, file);
  // Printed before a frame has run, so the 1 comes from the first run's file; the tap then counts
  // on from it to 2.
  EXPECT_TRUE(hasLine(second.out, "0.00 store Taps=1")) << second.out;
  EXPECT_TRUE(hasLine(second.out, "0.03 store Taps=2")) << second.out;
  std::filesystem::remove_all(dir);
}

struct ScriptFault {
  // Lines count from 1, and blank and comment lines count too: the tap on "Far Away" is the fourth
  // line of its script, hence t.txt:4.
  const char* script;
  const char* error;  // the whole error stream line
};

class SimScriptErrors : public testing::TestWithParam<ScriptFault> {};

TEST_P(SimScriptErrors, NameTheLineAndExitWithTwo) {
  const Played p = play(GetParam().script);
  EXPECT_EQ(p.code, kSimScriptError);
  EXPECT_TRUE(hasLine(p.err, GetParam().error)) << p.err;
}

// Bench.parts has 2 entries, so index 5 is refused and the list message offers 0 to 1. The view
// reaches 8.85 to each side, so x 20 and x 12 are off it; UI objects are checked in canvas units,
// 1500 against 959.79. Part D is held for 2 s before its message because a press may bring the
// target in, as it does with the Sliding Tray.
INSTANTIATE_TEST_SUITE_P(
    Table, SimScriptErrors,
    testing::Values(
        ScriptFault{"start 1\ntap Camra\n",
                    "t.txt:2: unknown object \"Camra\" (nearest: \"Camera\", \"CameraInside\")"},
        ScriptFault{"start 1\ndump Tray/\"Slot C\"\n",
                    "t.txt:2: unknown object \"Tray/Slot C\" (nearest: \"Tray/Slot A\", "
                    "\"Tray/Slot B\")"},
        ScriptFault{"start 1\ntap Benchh.parts[0]\n",
                    "t.txt:2: unknown object or script class \"Benchh\" (nearest: \"Bench\")"},
        ScriptFault{"start 1\ndump Bench.part\n",
                    "t.txt:2: Bench has no field \"part\" (nearest: \"parts\")"},
        ScriptFault{"start 1\ndump Bench.parts[5]\n",
                    "t.txt:2: Bench.parts[5] is out of range (Bench.parts has 2 entries)"},
        ScriptFault{"start 1\ndump Bench.parts\n",
                    "t.txt:2: Bench.parts is a list: give an index, Bench.parts[0] to "
                    "Bench.parts[1]"},
        ScriptFault{"start 1\ndump Bench.taps\n", "t.txt:2: Bench.taps is not an object reference"},
        ScriptFault{"start 1\n\n# off to the right\ntap \"Far Away\"\n",
                    "t.txt:4: cannot tap \"Far Away\": it is at (20.00, 0.00), off the screen "
                    "(the view shows x -8.85..8.85, y -5.00..5.00)"},
        ScriptFault{"start 1\ntap UI/\"Off Canvas\"\n",
                    "t.txt:2: cannot tap \"UI/Off Canvas\": it is at canvas (1500.00, 0.00), off "
                    "the screen (the view shows canvas x -959.79..959.79, y -542.00..542.00)"},
        ScriptFault{"start 1\npress Lamp\ndrag \"Part A\" to Tray/\"Slot A\"\n",
                    "t.txt:3: drag while the pointer is held (release first)"},
        ScriptFault{"start 1\nrelease\n", "t.txt:2: release needs a held pointer (press first)"},
        ScriptFault{"start 1\npress Lamp\nmoveto 12 0\n",
                    "t.txt:3: cannot move to (12.00, 0.00): off the screen (the view shows x "
                    "-8.85..8.85, y -5.00..5.00)"},
        ScriptFault{"start 1\ndeliver Lamp\n", "t.txt:2: \"Lamp\" is not a draggable item"},
        ScriptFault{"start 1\ndeliver all Prat\n",
                    "t.txt:2: unknown item kind \"Prat\" (nearest: \"Part\")"},
        ScriptFault{"start 1\nrub Lamp\n", "t.txt:2: no open spot on the screen accepts \"Lamp\""},
        ScriptFault{"start 3\nrub all Part\n",
                    "t.txt:2: no open spot on the screen accepts a tool of kind Part"},
        ScriptFault{"start 3\nrub all Prat\n",
                    "t.txt:2: unknown item kind \"Prat\" (nearest: \"Part\")"},
        ScriptFault{"start 3\ndeliver \"Part D\"\n",
                    "t.txt:2: cannot drag onto \"Far Tray/Slot D\": it is at (20.00, -2.00), off "
                    "the screen (the view shows x -8.85..8.85, y -5.00..5.00) after holding \"Part "
                    "D\" for 2 s"},
        ScriptFault{"start 0\ndeliver Menu\n", "t.txt:2: no drop targets known"},
        ScriptFault{"start 2\n", "t.txt:1: no scene 2 in the build index"},
        ScriptFault{"start 1\ntap Lamp\nwait soon\n",
                    "t.txt:3: \"soon\" is not a number of seconds"}));

// The first two lines are valid, yet the output is empty: the whole script is parsed before a
// command runs, so not even the boot lines appear.
TEST(SimPlay, AParseErrorStopsTheRunBeforeTheGameBoots) {
  const Played p = play("start 1\ntap Lamp\ntapp Lamp\n");
  EXPECT_EQ(p.code, kSimScriptError);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(p.err, "t.txt:3: unknown command \"tapp\" (nearest: \"tap\")\n");
}

// The object exists but the press does not reach it, so the run goes on to a normal end; an
// unknown name here would be a script error.
TEST(SimPlay, APressThatReachesSomethingElseIsOnlyAWarning) {
  const Played p = play("start 1\ntap Hidden\n");
  EXPECT_EQ(p.code, kSimOk);
  EXPECT_TRUE(hasLine(p.err, "t.txt:2: warning: the press on \"Hidden\" reaches nothing")) << p.err;
}

TEST(SimOutput, EveryLogKindHasItsLineOrGoesToTheErrorStream) {
  struct Case {
    LogKind kind;
    const char* text;
    // No value means the entry has no line in the output; the comparison tells that apart from an
    // empty line.
    std::optional<std::string> line;
  };
  for (const Case& c :
       {Case{LogKind::Game, "drag script Screw 1", "log drag script Screw 1"},
        Case{LogKind::Sound, "Task Complete", "sound Task Complete"},
        Case{LogKind::Music, "1 start", "music 1 start"}, Case{LogKind::Scene, "3", "scene 3"},
        Case{LogKind::Store, "Smart Watch =1", "store Smart Watch =1"},
        Case{LogKind::Ad, "show banner", "ad show banner"}, Case{LogKind::Quit, "", "quit"},
        Case{LogKind::Warning, "damaged store", std::nullopt},
        Case{LogKind::Link, "market://details?id=x", std::nullopt}}) {
    EXPECT_EQ(eventText({c.kind, c.text, 0}), c.line) << c.text;
  }
  EXPECT_EQ(sideText({LogKind::Warning, "damaged store", 0}), "warning: damaged store");
  // Stamps are rounded, not cut: 12.345678 gives 12.35, just as frame 1 at 60 frames a second,
  // 0.0167, gives 0.02.
  EXPECT_EQ(timeStamp(12.345678), "12.35");
}

}  // namespace
}  // namespace fb::sim
