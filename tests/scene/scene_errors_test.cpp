// Malformed scenes: each one gives exactly the messages a content author needs to fix it.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "fixture_scripts.h"
#include "scene_test_support.h"

namespace fb::test {
namespace {

// Every scene here is written to a temporary file, run through checkSceneFile and judged by the
// messages that come back. A table of ErrorCase entries feeds one parameterized test that compares
// the complete list, order included; the plain tests after it generate scenes too large or too
// repetitive to write out. The registry and the content are function statics, built on the first
// call and shared by later ones, so checking must leave them unchanged. Messages start with the
// display name "t.json" and not the temporary path, which keeps the expected text the same on each
// run.
std::vector<std::string> checkText(const std::string& text, TempDir& dir) {
  // Built once because the table calls this function for each of its cases.
  static const ScriptRegistry registry = fixtureRegistry();
  static const FixtureContent content;
  const std::string path = dir.write("scenes/t.json", text);
  ContentErrors errors;
  // The atlas, clips and sounds passed here are what image, clip and sound names are checked
  // against. A name missing from them is reported as unknown.
  const bool ok = checkSceneFile(registry, path, errors, content.project, &content.atlas,
                                 content.clips, &content.sounds, "t.json");
  // The return value and the message list must agree: true exactly when nothing was reported.
  // Checking it here covers each scene in these tests.
  EXPECT_EQ(ok, errors.empty());
  return errors.messages;
}

// Wraps the given members into an object named A, which therefore sits at /objects/0 in each
// message. The body must hold at least one member and no leading comma, because the text before it
// already ends in one.
std::string oneObject(const std::string& body) {
  return R"({"version": 1, "objects": [{"name": "A", )" + body + "}]}";
}
// Places the fields after the class of a Probe script on A, so a field "count" is reported at
// /objects/0/scripts/0/count. As in oneObject, the fields must not be empty or the JSON would end
// in a stray comma.
std::string probe(const std::string& fields) {
  return oneObject(R"("scripts": [{"class": "Probe", )" + fields + "}]");
}

// One row of the table: a scene and the exact messages it must give. A scene that yields one
// message too many fails just like one that yields too few.
struct ErrorCase {
  // Serves as failure text and, with other characters turned into underscores, as the test's name,
  // so it must stay unique within the table.
  const char* what;
  std::string scene;
  // Listed in the order the checker reports them, since the vectors are compared element by
  // element.
  std::vector<std::string> expected;
};

// GoogleTest finds this through the type's namespace when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.what;
}

// The instantiated cases run under the suite name Table/SceneErrors, which keeps them apart from
// the plain tests further down that share the name SceneErrors but use no fixture.
class SceneErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SceneErrors, ReportsExactlyWhatIsWrong) {
  TempDir dir;
  // The directory belongs to this one case, so cases that run in parallel processes do not
  // overwrite each other's t.json.
  EXPECT_EQ(checkText(GetParam().scene, dir), GetParam().expected) << GetParam().what;
}

// Where the fields of the script made by probe end up. A message is this prefix, then the field,
// with an index for list entries: the bad second element of "list" is at list/1.
const std::string kP = "t.json: /objects/0/scripts/0/";

// Several rows sit just past a limit or separate two limits that apply to one value. A kind of 3
// is one above the last member. A scale of 1e38 breaks the general bound of 1000000, while 5000
// passes that and breaks the tighter scale bound of 1000. An unknown key inside a sounds entry
// gives two messages, because the misspelt "nam" also leaves the required name empty. Two
// templates that use each other are each reported, at the "use" that closes the loop.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneErrors,
    ::testing::Values(
        ErrorCase{"unknown class",
                  oneObject(R"("scripts": [{"class": "Prob"}])"),
                  {kP + "class: unknown script class \"Prob\""}},
        ErrorCase{"script without class",
                  oneObject(R"("scripts": [{"count": 1}])"),
                  {kP + "class: missing \"class\""}},
        ErrorCase{"unknown field",
                  probe(R"("speeed": 2)"),
                  {kP + "speeed: unknown field \"speeed\" of Probe"}},
        ErrorCase{"unknown enum member",
                  probe(R"("kind": "CamerBak")"),
                  {kP + "kind: unknown member \"CamerBak\" of Kind"}},
        ErrorCase{"enum integer out of range",
                  probe(R"("kind": 3)"),
                  {kP + "kind: value 3 is out of range of Kind (0 to 2)"}},
        ErrorCase{"enum of the wrong type",
                  probe(R"("kind": true)"),
                  {kP + "kind: expected a member name of Kind or an integer"}},
        ErrorCase{"unknown path",
                  probe(R"("target": "A/Nowhere")"),
                  {kP + "target: no object at path \"A/Nowhere\""}},
        ErrorCase{"unknown id",
                  probe(R"("target": "#nope")"),
                  {kP + "target: no object with id \"#nope\""}},
        ErrorCase{"unknown path in a list",
                  probe(R"("list": ["A", "B"])"),
                  {kP + "list/1: no object at path \"B\""}},
        ErrorCase{"reference of the wrong type",
                  probe(R"("target": 3)"),
                  {kP + "target: expected an object path, \"#id\" or null"}},
        ErrorCase{"component reference to an object without it",
                  probe(R"("player": "A")"),
                  {kP + "player: object \"A\" has no AudioPlayer"}},
        ErrorCase{"integer field given text",
                  probe(R"("count": "three")"),
                  {kP + "count: expected an integer"}},
        ErrorCase{"integer field given a fraction",
                  probe(R"("count": 2.5)"),
                  {kP + "count: expected an integer"}},
        ErrorCase{"integer field out of range",
                  probe(R"("count": 3000000000)"),
                  {kP + "count: integer out of range"}},
        ErrorCase{"number field given a flag",
                  probe(R"("speed": true)"),
                  {kP + "speed: expected a number"}},
        ErrorCase{
            "flag given a number", probe(R"("flag": 1)"), {kP + "flag: expected true or false"}},
        ErrorCase{
            "string given a number", probe(R"("label": 5)"), {kP + "label: expected a string"}},
        ErrorCase{
            "short vector", probe(R"("home": [1])"), {kP + "home: expected [x, y] or [x, y, z]"}},
        ErrorCase{"colour in bytes",
                  probe(R"("tint": [255, 0, 0])"),
                  {kP + "tint: colour components go from 0 to 1"}},
        ErrorCase{
            "required fields left empty",
            oneObject(R"("scripts": [{"class": "Needs", "target": null, "items": []}])"),
            {kP + "items: required field left empty", kP + "target: required field left empty",
             kP + "label: required field left empty"}},
        ErrorCase{"required list with a hole",
                  oneObject(R"("scripts": [{"class": "Needs", "target": "A", "items": ["A", null],
                               "label": "x"}])"),
                  {kP + "items/1: list element left empty"}},
        ErrorCase{"struct list entry",
                  oneObject(R"("scripts": [{"class": "SoundBank",
                               "sounds": [{"name": "Click"}, {"nam": "x"}]}])"),
                  {kP + "sounds/1/nam: unknown field \"nam\" of a sounds entry",
                   kP + "sounds/1/name: required field left empty"}},
        ErrorCase{"unknown image",
                  oneObject(R"("sprite": {"image": "dslr/back_covr"})"),
                  {"t.json: /objects/0/sprite/image: unknown image \"dslr/back_covr\""}},
        ErrorCase{"unknown layer",
                  oneObject(R"("sprite": {"layer": "Part"})"),
                  {"t.json: /objects/0/sprite/layer: unknown draw layer \"Part\""}},
        ErrorCase{"unknown clip",
                  oneObject(R"("animator": {"clip": "puls"})"),
                  {"t.json: /objects/0/animator/clip: unknown animation clip \"puls\""}},
        ErrorCase{"unknown sound",
                  oneObject(R"("audio": {"clip": "sfx/clik"})"),
                  {"t.json: /objects/0/audio/clip: unknown audio clip \"sfx/clik\""}},
        ErrorCase{"clip event with no script to call",
                  oneObject(R"("animator": {"clip": "pulse"})"),
                  {"t.json: /objects/0/animator/clip: no script on \"A\" has a method \"Ping\""}},
        ErrorCase{"clip event without the argument its method needs",
                  oneObject(R"("animation": {"clip": "count"}, "scripts": [{"class": "Probe"}])"),
                  {"t.json: /objects/0/animation/clip: method \"Take\" on \"A\" takes an integer "
                   "argument"}},
        ErrorCase{"button with a text for a method that takes an integer",
                  oneObject(R"("button": {"target": "A", "method": "Take", "argument": "two"},
                               "scripts": [{"class": "Probe"}])"),
                  {"t.json: /objects/0/button/method: method \"Take\" on \"A\" takes an integer "
                   "argument, not a text argument"}},
        ErrorCase{"button with an integer for a method that takes a text",
                  oneObject(R"("button": {"target": "A", "method": "Say", "argument": 2},
                               "scripts": [{"class": "Probe"}])"),
                  {"t.json: /objects/0/button/method: method \"Say\" on \"A\" takes a text "
                   "argument, not an integer argument"}},
        ErrorCase{"button method nowhere on the target",
                  oneObject(R"("button": {"target": "A", "method": "Pong"},
                               "scripts": [{"class": "Probe"}])"),
                  {"t.json: /objects/0/button/method: no script on \"A\" has a method \"Pong\""}},
        ErrorCase{"button without target",
                  oneObject(R"("button": {"method": "Ping"})"),
                  {"t.json: /objects/0/button/target: required field left empty"}},
        ErrorCase{"unknown object key",
                  oneObject(R"("sprit": {})"),
                  {"t.json: /objects/0/sprit: unknown key \"sprit\" of an object"}},
        ErrorCase{"unknown sprite key",
                  oneObject(R"("sprite": {"imag": "x"})"),
                  {"t.json: /objects/0/sprite/imag: unknown key \"imag\" of a sprite"}},
        ErrorCase{"object without name",
                  R"({"objects": [{"tag": "x"}]})",
                  {"t.json: /objects/0/name: missing \"name\""}},
        ErrorCase{"name with a slash",
                  R"({"objects": [{"name": "a/b"}]})",
                  {"t.json: /objects/0/name: a name cannot hold \"/\" (paths use it)"}},
        ErrorCase{
            "objects not a list", R"({"objects": {}})", {"t.json: /objects: expected an array"}},
        ErrorCase{"scene not an object", "[]", {"t.json: expected an object"}},
        ErrorCase{"newer version",
                  R"({"version": 2, "objects": []})",
                  {"t.json: /version: unsupported version 2 (expected 1)"}},
        ErrorCase{"id declared twice",
                  R"({"objects": [{"name": "A", "id": "a"}, {"name": "B", "id": "a"}]})",
                  {"t.json: /objects/1/id: id \"a\" is declared twice (first at /objects/0/id)"}},
        ErrorCase{"unknown local template",
                  R"({"objects": [{"use": "#Wir"}]})",
                  {"t.json: /objects/0/use: unknown template \"#Wir\" (not in this file's "
                   "\"templates\")"}},
        ErrorCase{"unknown template file",
                  R"({"objects": [{"use": "panel"}]})",
                  {"t.json: /objects/0/use: unknown template \"panel\": no template file "
                   "templates/panel.json"}},
        ErrorCase{"template name leaving its folder",
                  R"({"objects": [{"use": "../t"}]})",
                  {"t.json: /objects/0/use: unknown template \"../t\": template names hold only "
                   "letters, digits, \"_\" and \"-\""}},
        ErrorCase{"template that uses itself",
                  R"({"templates": {"A": {"use": "#B"}, "B": {"use": "#A"}},
                      "objects": [{"use": "#A"}]})",
                  {"t.json: /templates/B/use: template \"#A\" uses itself",
                   "t.json: /templates/A/use: template \"#B\" uses itself"}},
        ErrorCase{"error inside a template",
                  R"({"templates": {"W": {"name": "W", "scripts": [{"class": "Nope"}]}},
                      "objects": []})",
                  {"t.json: /templates/W/scripts/0/class: unknown script class \"Nope\""}},
        ErrorCase{"key not allowed with use",
                  R"({"templates": {"W": {"name": "W"}},
                      "objects": [{"use": "#W", "sprite": {}}]})",
                  {"t.json: /objects/0/sprite: unknown key \"sprite\" of an object made from a "
                   "template"}},
        ErrorCase{"counter starting past its total",
                  probe(R"("done": 2147483647)"),
                  {kP + "done: value 2147483647 is out of range (0 to 4)"}},
        ErrorCase{"counter starting below zero",
                  probe(R"("done": -1)"),
                  {kP + "done: value -1 is out of range (0 to 4)"}},
        ErrorCase{"object field whose object lacks the component",
                  probe(R"("sparks": "A")"),
                  {kP + "sparks: object \"A\" has no ParticleEffect"}},
        ErrorCase{"object list whose objects lack the component",
                  R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "fx": ["B", "A"]}]},
                                  {"name": "B", "particles": {}}]})",
                  {kP + "fx/1: object \"A\" has no ParticleEffect"}},
        ErrorCase{"scale too large to draw",
                  oneObject(R"("scale": 1e38)"),
                  {"t.json: /objects/0/scale: number out of range (-1000000 to 1000000)"}},
        ErrorCase{"scale larger than any screen",
                  oneObject(R"("scale": [1, 5000])"),
                  {"t.json: /objects/0/scale: scale out of range (-1000 to 1000)"}},
        ErrorCase{"position far off",
                  oneObject(R"("position": [0, -2e6])"),
                  {"t.json: /objects/0/position/1: number out of range (-1000000 to 1000000)"}},
        ErrorCase{"number beyond any float",
                  probe(R"("speed": 1e300)"),
                  {kP + "speed: number out of range (-1000000 to 1000000)"}},
        ErrorCase{"text size that fills the screen",
                  oneObject(R"("text": {"size": 1e5})"),
                  {"t.json: /objects/0/text/size: text size out of range (above 0, at most "
                   "1000)"}},
        ErrorCase{"text size of nothing",
                  oneObject(R"("text": {"size": 0})"),
                  {"t.json: /objects/0/text/size: text size out of range (above 0, at most "
                   "1000)"}},
        ErrorCase{"key given twice at the top",
                  R"({"objects": [], "objects": [{"name": "A"}]})",
                  {"t.json: /objects: key \"objects\" appears more than once in this object"}},
        ErrorCase{"key given twice deep down",
                  R"({"objects": [{"name": "A"}, {"name": "B", "children": [
                       {"name": "C", "sprite": {"order": 1, "order": 2}}]}]})",
                  {"t.json: /objects/1/children/0/sprite/order: key \"order\" appears more than "
                   "once in this object"}},
        ErrorCase{"field given twice",
                  probe(R"("count": 1, "speed": 2, "count": 2)"),
                  {kP + "count: key \"count\" appears more than once in this object"}},
        ErrorCase{"several errors in one run",
                  R"({"objects": [{"name": "A", "rotation": "left", "scale": "big"},
                                  {"name": "B", "position": [1, "2"]}]})",
                  {"t.json: /objects/0/rotation: expected a number",
                   "t.json: /objects/0/scale: expected a number or [sx, sy]",
                   "t.json: /objects/1/position: expected [x, y] or [x, y, z]"}}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in a test name, so "unknown class"
      // becomes unknown_class. The cast is needed because isalnum is undefined for negative char
      // values.
      for (char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(SceneErrors, BadJsonSaysWhere) {
  TempDir dir;
  const auto errors = checkText("{\"objects\": [\n  {\"name\": \"A\",}\n]}", dir);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 is a test for a prefix. The column and the parser's own wording after it
  // are left open.
  EXPECT_EQ(errors[0].rfind("t.json: invalid JSON at line 2, column ", 0), 0u) << errors[0];
}

TEST(SceneErrors, DeepNestingIsRefusedBeforeParsing) {
  TempDir dir;
  // No bracket is ever closed, so the text is also plain invalid JSON. Getting the depth message
  // instead shows that the limit is applied before the end of the text matters.
  const auto errors = checkText(std::string(200000, '['), dir);
  EXPECT_EQ(
      errors,
      (std::vector<std::string>{"t.json: invalid JSON at line 1: nested deeper than 160 levels"}));
}

TEST(SceneErrors, DeepObjectTreeIsCut) {
  TempDir dir;
  std::string scene = R"({"objects": [)";
  // Each object adds two JSON levels, itself and its children list. With the outer two, 70 objects
  // make 142 levels, under the 160 allowed for the text, so the limit on objects is the one that
  // is hit.
  for (int i = 0; i < 70; ++i) scene += R"({"name": "n", "children": [)";
  // Each round closes one children list and the object that holds it; the last "]}" closes the
  // scene.
  for (int i = 0; i < 70; ++i) scene += "]}";
  scene += "]}";
  const auto errors = checkText(scene, dir);
  std::string pointer = "/objects/0";
  // The loop adds 64 steps to the root, which points at the object on level 65, the first one
  // beyond the limit. The five objects below it add no messages of their own.
  for (int i = 1; i < 65; ++i) pointer += "/children/0";
  EXPECT_EQ(errors, (std::vector<std::string>{"t.json: " + pointer +
                                              ": objects nested deeper than 64 levels"}));
}

TEST(SceneErrors, HugeListsAndTooManyObjects) {
  TempDir dir;
  std::string list = R"({"objects": [)";
  // 5000 is above the limit of 4096 elements. The comma goes before each element but the first,
  // since JSON allows none at the end.
  for (int i = 0; i < 5000; ++i) list += std::string(i ? "," : "") + R"({"name": "n"})";
  list += "]}";
  // One message for the list as a whole, with no index of an element.
  EXPECT_EQ(checkText(list, dir),
            (std::vector<std::string>{"t.json: /objects: more than 4096 elements"}));

  // Templates that multiply: 8 levels of 4 copies would be 87381 objects.
  std::string bomb = R"({"templates": {"L0": {"name": "leaf"})";
  // Each level holds one object plus four copies of the level below: L1 has 5 objects, L2 has 21,
  // L6 has 5461 and L7 already 21845. The lists have four entries and the nesting is nine deep, so
  // neither of the other limits can stop it first.
  for (int level = 1; level <= 8; ++level) {
    const std::string below = "\"#L" + std::to_string(level - 1) + "\"";
    bomb += ", \"L" + std::to_string(level) + R"(": {"name": "n", "children": [)";
    for (int k = 0; k < 4; ++k) bomb += std::string(k ? "," : "") + R"({"use": )" + below + "}";
    bomb += "]}";
  }
  bomb += R"(}, "objects": [{"use": "#L8"}]})";
  const auto errors = checkText(bomb, dir);
  // Indexing an empty vector is undefined, so the test has to stop here if nothing was reported.
  ASSERT_FALSE(errors.empty());
  // Only the total is looked for; which place in the scene reports it is left open.
  EXPECT_NE(errors[0].find("more than 20000 objects"), std::string::npos) << errors[0];
}

TEST(SceneErrors, ManyErrorsAreCapped) {
  TempDir dir;
  std::string scene = R"({"objects": [)";
  // Each object names a different unknown class, X0 to X79, so there are 80 separate errors.
  for (int i = 0; i < 80; ++i)
    scene += std::string(i ? "," : "") + R"({"name": "n", "scripts": [{"class": "X)" +
             std::to_string(i) + R"("}]})";
  scene += "]}";
  const auto errors = checkText(scene, dir);
  // 50 messages are kept and one closing line stands for the remaining 30.
  ASSERT_EQ(errors.size(), 51u);
  EXPECT_EQ(errors.back(), "... more errors");
}

TEST(SceneErrors, CheckingRunsNoScript) {
  TempDir dir;
  // The log is shared with other tests in the same process and may still hold their entries.
  hookLog().clear();
  // The scene is valid and has a Probe, whose awake would be logged if the scene were really
  // built. An empty log therefore shows that checking creates no running script.
  EXPECT_TRUE(checkText(probe(R"("count": 1)"), dir).empty());
  EXPECT_TRUE(hookLog().empty());
}

}  // namespace
}  // namespace fb::test
