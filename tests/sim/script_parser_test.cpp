// The script language: which lines parse to which command, and the exact words of the errors
// a script author sees.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/sim/nearest_names.h"
#include "apps/sim/script.h"

namespace fb::sim {
namespace {

// Table-driven and single-case tests pin down the parser from the smallest piece up:
// parseReference for one object reference, parseLine for one line, parseScript for a whole text,
// and checkPlayingTime for commands that have already parsed. A parsed line yields a command or an
// error, and a blank one yields neither, so the tests check both sides of the result. Error texts
// are mostly compared in full, so rewording a message in the parser means changing the rows here
// too. The last test covers the name suggestions that also end the unknown-command errors.
struct GoodLine {
  const char* text;
  const char* canonical;  // formatCommand of the parsed line
};

class GoodLines : public testing::TestWithParam<GoodLine> {};

// Line number 7 is passed in and must come back on the command, since parseLine sees one line and
// cannot count. Both parses get the same 7, so the final comparison holds whether or not equality
// includes the line. The ASSERT checks come before each dereference because a refused line leaves
// the command empty.
TEST_P(GoodLines, ParseToTheCommand) {
  const LineResult r = parseLine(GetParam().text, 7);
  ASSERT_EQ(r.error, "");
  ASSERT_TRUE(r.command);
  EXPECT_EQ(r.command->line, 7);
  EXPECT_EQ(formatCommand(*r.command), GetParam().canonical);
  // The canonical text reads back as the same command.
  const LineResult again = parseLine(formatCommand(*r.command), 7);
  ASSERT_TRUE(again.command) << again.error;
  EXPECT_EQ(*again.command, *r.command);
}

// The canonical form fills in defaults and tidies spelling: "start" gains scene 0, ".25" becomes
// "0.25", "+2" loses its sign, and extra blanks, comments and a trailing carriage return go.
// Quotes stay where they carry meaning. A quoted "all" is an object's name while a bare one starts
// the "all KIND" form, "v1.2" would otherwise split at its dot, and the blank ending "Smart Watch
// " is part of the name. In "drag to to to" only the middle word is the keyword.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodLines,
    testing::Values(GoodLine{"start", "start 0"}, GoodLine{"start 3", "start 3"},
                    GoodLine{"wait 1.5", "wait 1.5"}, GoodLine{"wait .25", "wait 0.25"},
                    GoodLine{"wait 0", "wait 0"}, GoodLine{"frames 12", "frames 12"},
                    GoodLine{"  tap   Camera   # the lens first", "tap Camera"},
                    GoodLine{"tap \"Camera Body/Back Cover\"", "tap \"Camera Body/Back Cover\""},
                    GoodLine{"tap \"Camera Body\"/Screw", "tap \"Camera Body/Screw\""},
                    GoodLine{"tap \"Smart Watch \"", "tap \"Smart Watch \""},
                    GoodLine{"tap Screw#1", "tap Screw#1"},
                    GoodLine{"press DSLRManager.backCover", "press DSLRManager.backCover"},
                    GoodLine{"moveto DSLRManager.BrokenParts[1].myMainObj",
                             "moveto DSLRManager.BrokenParts[1].myMainObj"},
                    GoodLine{"moveto -1.25 3", "moveto -1.25 3"},
                    GoodLine{"moveto +2 -0.5", "moveto 2 -0.5"}, GoodLine{"release", "release"},
                    GoodLine{"drag Lens to \"Camera Body\".lensSlot",
                             "drag Lens to \"Camera Body\".lensSlot"},
                    GoodLine{"drag to to to", "drag to to to"},
                    GoodLine{"deliver Battery", "deliver Battery"},
                    GoodLine{"deliver \"all\"", "deliver \"all\""},
                    GoodLine{"deliver all brokenParts", "deliver all brokenParts"},
                    GoodLine{"rub Buffer", "rub Buffer"},
                    GoodLine{"rub Buffer over DSLRManager.bufferGrunches[0]",
                             "rub Buffer over DSLRManager.bufferGrunches[0]"},
                    GoodLine{"rub all SolderingGun", "rub all SolderingGun"},
                    GoodLine{"rub \"all\"", "rub \"all\""}, GoodLine{"key back", "key back"},
                    GoodLine{"dump \"v1.2\"", "dump \"v1.2\""}, GoodLine{"store\r", "store"}));

struct BadLine {
  const char* text;
  const char* error;
};

class BadLines : public testing::TestWithParam<BadLine> {};

// A refused line must leave no command beside its error, so a caller cannot run half of it. The
// message holds no line number; parseScript reports that separately.
TEST_P(BadLines, ReportTheProblem) {
  const LineResult r = parseLine(GetParam().text, 1);
  EXPECT_FALSE(r.command);
  EXPECT_EQ(r.error, GetParam().error);
}

// The numeric rows separate malformed from out of range. "1e3" and "inf" are refused although the
// C library's number parsing would take them. 2147483647 frames is a valid count above the limit,
// while 99999999999 does not fit 32 bits and is no frame count at all. A wait with far too many
// digits still gets the limit message. The last row also breaks the usage of tap, so the word
// limit has to be reported first.
INSTANTIATE_TEST_SUITE_P(
    Table, BadLines,
    testing::Values(
        BadLine{"tapp Camera", "unknown command \"tapp\" (nearest: \"tap\")"},
        BadLine{"\"tap\" Camera", "unknown command \"\"tap\"\" (nearest: \"tap\")"},
        BadLine{"start 1 2", "usage: start [SCENE]"},
        BadLine{"start -1", "\"-1\" is not a scene index"}, BadLine{"wait", "usage: wait SECONDS"},
        BadLine{"wait -1", "\"-1\" is not a number of seconds"},
        BadLine{"wait 1e3", "\"1e3\" is not a number of seconds"},
        BadLine{"wait inf", "\"inf\" is not a number of seconds"},
        BadLine{"frames 1.5", "\"1.5\" is not a frame count"},
        BadLine{"frames 99999999999", "\"99999999999\" is not a frame count"},
        BadLine{"tap", "usage: tap REF"}, BadLine{"tap Camera Body", "usage: tap REF"},
        BadLine{"tap \"Camera Body", "unterminated quote"},
        BadLine{"tap \"\"", "empty object name in \"\"\"\""},
        BadLine{"tap .lens", "empty object name in \".lens\""},
        BadLine{"tap Camera..lens", "empty field name in \"Camera..lens\""},
        BadLine{"tap Camera.", "empty field name in \"Camera.\""},
        BadLine{"tap Camera[1]",
                "an index needs a field before it (Class.field[i]) in \"Camera[1]\""},
        BadLine{"tap M.parts[1", "missing \"]\" in \"M.parts[1\""},
        BadLine{"tap M.parts[x]", "bad index \"x\" in \"M.parts[x]\""},
        BadLine{"tap M.parts[-1]", "bad index \"-1\" in \"M.parts[-1]\""},
        BadLine{"tap M.parts[1]x", "expected \".\" after \"]\" in \"M.parts[1]x\""},
        BadLine{"tap M.parts[1][2]", "expected \".\" after \"]\" in \"M.parts[1][2]\""},
        BadLine{"tap M.parts]", "unexpected \"]\" in \"M.parts]\""},
        BadLine{"tap M.\"my field\"", "field names are not quoted in \"M.\"my field\"\""},
        BadLine{"moveto 1 two", "\"two\" is not a coordinate"},
        BadLine{"moveto", "usage: moveto REF | moveto X Y"},
        BadLine{"release now", "usage: release"},
        BadLine{"drag Lens onto Slot", "usage: drag REF to REF"},
        BadLine{"drag Lens \"to\" Slot", "usage: drag REF to REF"},
        BadLine{"drag Lens to", "usage: drag REF to REF"},
        BadLine{"deliver all", "usage: deliver REF | deliver all KIND"},
        BadLine{"deliver all a b", "usage: deliver REF | deliver all KIND"},
        BadLine{"rub Buffer on Spot", "usage: rub REF | rub REF over REF | rub all KIND"},
        BadLine{"rub all", "usage: rub REF | rub REF over REF | rub all KIND"},
        BadLine{"rub all Buffer over Spot", "usage: rub REF | rub REF over REF | rub all KIND"},
        BadLine{"key menu", "unknown key \"menu\" (keys: back)"}, BadLine{"key", "usage: key back"},
        BadLine{"store all", "usage: store"},
        // Every number is bounded, however it is written.
        BadLine{"wait 3600.01", "\"3600.01\" is more than 3600 seconds, the longest wait"},
        BadLine{"wait 100000000000000000000000",
                "\"100000000000000000000000\" is more than 3600 seconds, the longest wait"},
        BadLine{"frames 3600001", "\"3600001\" is more than 3600000 frames, the most at once"},
        BadLine{"frames 2147483647",
                "\"2147483647\" is more than 3600000 frames, the most at once"},
        BadLine{"moveto 100000.5 0", "\"100000.5\" is farther than 100000 from the centre"},
        BadLine{"moveto 0 -99999999999999999999999999999999999999999",
                "\"-99999999999999999999999999999999999999999\" is farther than 100000 from the "
                "centre"},
        BadLine{"tap a a a a a a a a a a a a a a a a", "more than 16 words on a line"}));

// A name, a number or a kind longer than a word may be: refused, and the message shows only its
// beginning.
TEST(ScriptLines, LongWordsAreRefusedBriefly) {
  // Built from characters, not literals: g++ 12 warns wrongly of overlapping copies on
  // "literal" + std::string in optimised builds.
  for (const std::string& word :
       {'"' + std::string(257, 'x') + '"', std::string(257, 'x'), std::string(300, '1'),
        std::string("\"Camera\"/").append(300, 'y')}) {
    // The length check must win over what the verb makes of the word: 300 ones after "wait" are
    // reported as too long a word, not as too many seconds.
    for (const char* verb : {"tap ", "wait ", "deliver all ", "rub all "}) {
      const LineResult r = parseLine(std::string(verb) + word, 1);
      EXPECT_FALSE(r.command);
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(r.error.rfind("a word longer than 256 bytes (\"", 0), 0u) << r.error;
      // The refused words have at least 257 bytes, so a message under 100 bytes proves that the
      // word was cut.
      EXPECT_LT(r.error.size(), 100u) << r.error;
    }
  }
  // The quotes do not count towards the limit: this word takes 258 bytes in the script but its
  // name is exactly 256.
  EXPECT_TRUE(parseLine("tap \"" + std::string(256, 'x') + "\"", 1).command) << "256 is fine";

  // The beginning shown ends before a character, never inside one: 24 bytes would cut the
  // twelfth two-byte letter after the quote in half.
  std::string letters = "tap \"";
  // These two bytes are one accented letter in UTF-8, so 200 of them make 400 bytes and pass the
  // 256-byte limit.
  for (int i = 0; i < 200; ++i) letters += "\xc3\xa9";
  const std::string error = parseLine(letters + '"', 1).error;
  std::string shown = "\"";
  // The quote and eleven letters take 1 + 22 = 23 bytes; a twelfth letter would reach 25, so the
  // cut falls one byte short of 24.
  for (int i = 0; i < 11; ++i) shown += "\xc3\xa9";
  EXPECT_NE(error.find("(\"" + shown + "...\")"), std::string::npos) << error;
}

// Control bytes of a script are never echoed raw to the terminal.
TEST(Scripts, ErrorsShowControlBytesEscaped) {
  // The escape sequence in the second line would clear a terminal if it were printed raw.
  const ScriptResult r = parseScript("wait 1\nta\x1b[2Jp Lens\x07\n");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, 2);
  EXPECT_NE(r.error->message.find("ta\\x1b[2Jp"), std::string::npos) << r.error->message;
  EXPECT_TRUE(std::none_of(r.error->message.begin(), r.error->message.end(), [](char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and
    // wrongly count as control bytes.
    return static_cast<unsigned char>(c) < 0x20;
  })) << r.error->message;
}

// A script is refused whole when it is too long to read or would play too long.
TEST(Scripts, LengthAndPlayingTimeAreBounded) {
  // Seven-byte lines are added until the text first exceeds the limit, ending at 149797 lines or
  // 1048579 bytes. Each waits 0 seconds, so length alone can be the reason for the refusal.
  std::string longScript;
  while (longScript.size() <= kMaxScriptBytes) longScript += "wait 0\n";
  ScriptResult r = parseScript(longScript);
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->message, "the script is longer than 1048576 bytes, the most a script may be");
  // Nothing from the lines before the limit may be handed back.
  EXPECT_TRUE(r.commands.empty());

  struct Case {
    const char* script;
    int fps;
    int badLine;  // 0: plays within the bound
  };
  for (const Case& c :
       {Case{"wait 3600\n", 60, 0}, Case{"wait 3600\ntap Lens\nwait 0.01\n", 60, 3},
        Case{"frames 216000\n", 60, 0}, Case{"frames 216001\n", 60, 1},
        Case{"frames 3600000\n", 1000, 0}, Case{"wait 1800\nframes 1800001\n", 1000, 2},
        Case{"wait 1800\nframes 1800000\n", 1000, 0}}) {
    SCOPED_TRACE(c.script);
    r = parseScript(c.script);
    // Every line is within its own bound, so parsing succeeds; the total needs the frame rate and
    // is checked separately. The streamed message is evaluated only on failure, so the empty error
    // is not dereferenced.
    ASSERT_FALSE(r.error) << r.error->message;
    const std::optional<ParseError> tooLong = checkPlayingTime(r.commands, c.fps);
    EXPECT_EQ(tooLong ? tooLong->line : 0, c.badLine);
    if (tooLong) {
      EXPECT_EQ(tooLong->message,
                "the script plays longer than 3600 seconds of game time, the most a script may");
    }
  }
}

// An empty command alone does not mean failure; callers have to look at the error as well. The
// last text shows that a comment is dropped before its quotes are examined.
TEST(ScriptLines, BlankAndCommentLinesAreNoCommands) {
  for (const char* text : {"", "   ", "\t\r", "# tap Camera", "   # \"unclosed"}) {
    const LineResult r = parseLine(text, 1);
    EXPECT_FALSE(r.command) << text;
    EXPECT_EQ(r.error, "") << text;
  }
}

TEST(ScriptReferences, HeadsFieldsAndIndices) {
  std::string error;
  auto ref = parseReference("DSLRManager.BrokenParts[1].myMainObj", &error);
  ASSERT_TRUE(ref) << error;
  EXPECT_EQ(ref->head, "DSLRManager");
  // A bare word leaves open whether the head names a class or an object.
  EXPECT_FALSE(ref->pathOnly);
  ASSERT_EQ(ref->fields.size(), 2u);
  EXPECT_EQ(ref->fields[0], (FieldStep{"BrokenParts", 1}));
  EXPECT_EQ(ref->fields[1], (FieldStep{"myMainObj", std::nullopt}));

  // A '/' or a quote makes the head an object path: never taken for a class name.
  ref = parseReference("Camera/Lens.myMainObj", &error);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->pathOnly);
  EXPECT_EQ(ref->head, "Camera/Lens");
  ref = parseReference("\"DSLRManager\".backCover", &error);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ref->pathOnly);

  // Quoted dots and brackets belong to the name.
  ref = parseReference("\"Lens v1.2 [new]\"", &error);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->head, "Lens v1.2 [new]");
  EXPECT_TRUE(ref->fields.empty());

  EXPECT_FALSE(parseReference("Camera Body", &error));
  EXPECT_EQ(error, "a reference is one word (quote names with blanks)");
}

TEST(Scripts, LinesAreNumberedAndStartComesFirst) {
  ScriptResult r = parseScript("# level one\nstart 3\n\ntap Camera\r\nwait 1\n");
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].line, 2);
  EXPECT_EQ(r.commands[1].line, 4);
  EXPECT_EQ(r.commands[2].line, 5);

  r = parseScript("tap Camera\nstart 3\n");
  ASSERT_TRUE(r.error);
  // The blame falls on the late "start", not on the command before it.
  EXPECT_EQ(r.error->line, 2);
  EXPECT_EQ(r.error->message, "start must be the first command");

  // The first bad line stops the parse.
  r = parseScript("tap Camera\nwait x\ntapp\n");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error->line, 2);
}

TEST(NearestNames, CloseNamesAndNamesThatBeginAlike) {
  const std::vector<std::string> names{"Lens",    "Camera",     "CameraInside",
                                       "Screw 1", "Screw 2",    "Screw 10",
                                       "Camera",  "Back Cover", "DSLRManager"};
  // "CameraInside" is offered for its shared beginning although it is many letters away, and
  // "Camera", listed twice, appears once.
  EXPECT_EQ(nearestNames("Camra", names), (std::vector<std::string>{"Camera", "CameraInside"}));
  EXPECT_EQ(nearestNames("screw", names),
            (std::vector<std::string>{"Screw 1", "Screw 2", "Screw 10"}));
  // Case is ignored, otherwise hardly a letter of this name would match.
  EXPECT_EQ(nearestNames("dslrmanagr", names), (std::vector<std::string>{"DSLRManager"}));
  // Nothing close: the single best one is still offered.
  EXPECT_EQ(nearestNames("Zzzzzzzzzz", names).size(), 1u);
  EXPECT_EQ(nearestSuffix("Camra", names), " (nearest: \"Camera\", \"CameraInside\")");
  // With no candidates the suffix is empty, so a message it is appended to simply ends there.
  EXPECT_EQ(nearestSuffix("Camra", {}), "");
  // Long names are compared by their beginnings.
  EXPECT_EQ(
      nearestNames("Camra" + std::string(10000, 'q'), {"Lens", "Camera" + std::string(10000, 'q')}),
      (std::vector<std::string>{"Camera" + std::string(10000, 'q')}));
}

}  // namespace
}  // namespace fb::sim
