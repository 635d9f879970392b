// The level rules of the content checker, each on a scene that breaks it, built from the game's
// own script classes (so the rules see the fields as the levels reflect them), and the scan of
// the sound names that code plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/common/boot.h"
#include "core/level_description.h"
#include "tools/check/content_check.h"

namespace fb::test {
namespace {

// A controller with one list of drop targets and a method for the canvas buttons.
class TaskGroup : public Behaviour {
 public:
  std::vector<ObjectRef> members;
  void Go() {}
  void reflect(Reflect& r) override {
    // The name given here is the last step of the pointers the checker prints, as in
    // /objects/0/scripts/0/members, so renaming it changes the expected errors.
    r.field("members", members);
    r.method("Go", &TaskGroup::Go);
  }
};

// Each test fills a registry of its own with this, so the test that registers a class twice cannot
// disturb the others.
void addGameScripts(ScriptRegistry& registry) {
  registerGameScripts(registry);
  registry.add<TaskGroup>("TaskGroup");
}

// Every fixture scene plays by the DSLR level's reactions, but no_level.json has no level.
CheckOptions fixtureOptions() {
  CheckOptions options;
  options.contentDir = FB_LEVEL_CONTENT;
  const LevelDescription* dslr = findLevel("dslr");
  // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
  // value; the test below on dslr guards the loop instead.
  EXPECT_NE(dslr, nullptr);
  std::vector<std::string> handled;
  if (dslr)
    for (ItemWorking w : dslr->handledWorkings)
      handled.emplace_back(kItemWorkingNames[static_cast<size_t>(w)]);
  // Creates the list itself, empty, so that the loop can push into it. Scenes are named here
  // without the .json that the rule cases and errorsOf use.
  options.levels.emplace();
  for (const char* scene :
       {"bench", "group_size", "wrong_target", "no_target", "working", "missing_parts"})
    options.levels->push_back({scene, handled});
  return options;
}

// The checker goes through the whole content folder on each call, so one report mixes the errors
// of all the broken scenes. This keeps those of one file, in the order they were reported; file
// includes its .json ending.
std::vector<std::string> errorsOf(const CheckReport& report, const std::string& file) {
  std::vector<std::string> out;
  for (const std::string& e : report.errors)
    if (e.starts_with("level_content/scenes/" + file + ":")) out.push_back(e);
  return out;
}

// A scene file with the complete list of errors it must give. An empty list means the scene must
// pass, as bench.json does.
struct RuleCase {
  const char* scene;
  std::vector<std::string> errors;
};

class LevelRules : public testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, ASceneThatBreaksTheRuleFailsWithFileAndPointer) {
  ScriptRegistry registry;
  addGameScripts(registry);
  const CheckReport report = checkContent(registry, fixtureOptions());
  // The whole list is compared, so an extra error or another order fails too. The order is not
  // that of the pointers: in missing_parts.json the item at /objects/1 comes before the target at
  // /objects/0.
  EXPECT_EQ(errorsOf(report, GetParam().scene), GetParam().errors);
}

// In group_size.json the required number must equal the size of the target's group: 3 against a
// list of 2 fails, and so does 2 for a target that no list holds, which counts as a group of 1.
// The names listed for working.json come from the DSLR level's handledWorkings, so a change to
// that level changes the expected text.
INSTANTIATE_TEST_SUITE_P(
    Scenes, LevelRules,
    testing::Values(
        RuleCase{"bench.json", {}},
        RuleCase{"group_size.json",
                 {"level_content/scenes/group_size.json: /objects/1/scripts/0/requiredNoOfTask: "
                  "is 3, but its group, the list at /objects/0/scripts/0/members, has 2 members",
                  "level_content/scenes/group_size.json: /objects/3/scripts/0/requiredNoOfTask: "
                  "is 2, but no list holds this target, so its group is itself alone (1 member)"}},
        RuleCase{"wrong_target.json",
                 {"level_content/scenes/wrong_target.json: /objects/2/scripts/0/myMainObj: "
                  "\"Slot\" is a drop target of kind NewParts, not brokenParts",
                  "level_content/scenes/wrong_target.json: /objects/3/scripts/0/myMainObj: "
                  "\"Shelf\" is no drop target",
                  "level_content/scenes/wrong_target.json: /objects/2/scripts/0/itemType: no drop "
                  "target or spot in the scene takes kind brokenParts"}},
        RuleCase{"no_target.json",
                 {"level_content/scenes/no_target.json: /objects/2/scripts/0/itemType: no drop "
                  "target or spot in the scene takes kind Buffer"}},
        RuleCase{"working.json",
                 {"level_content/scenes/working.json: /objects/1/scripts/0/itemWorking: the "
                  "working level's reactions do not handle Rust (they handle: collision, "
                  "BrokenTrayParts, NewPartsColl, RedColl, BlueColl, NailTrayColl, LensColl, "
                  "NewLensCollider, SolderingParts, BufferGrunch)"}},
        RuleCase{"missing_parts.json",
                 {"level_content/scenes/missing_parts.json: /objects/1/scripts/0: \"Old Lens\" "
                  "has no Collider, so this item can never be moved",
                  "level_content/scenes/missing_parts.json: /objects/0/scripts/0: \"Lens Bin\" "
                  "has no Collider, so this target can never be reached",
                  "level_content/scenes/missing_parts.json: /objects/2/children/0/scripts/0: "
                  "\"Canvas/Caption\" has no Text, but its script writes one"}},
        RuleCase{"no_level.json",
                 {"level_content/scenes/no_level.json: /objects/1/scripts/0/itemWorking: no level "
                  "describes the scene \"no_level\" (levels/no_level/level.cpp), so no reaction "
                  "handles LensColl"}}),
    [](const testing::TestParamInfo<RuleCase>& info) {
      // Test names may hold only letters, digits and underscores, so the ending goes; the
      // underscores are dropped as well, and "group_size.json" becomes "groupsize".
      std::string name = info.param.scene;
      name = name.substr(0, name.find('.'));
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

TEST(LevelRules, SoundsThatCodePlaysMustBeInTheRegistry) {
  ScriptRegistry registry;
  addGameScripts(registry);
  CheckOptions options = fixtureOptions();
  // Each entry holds a name, the place of the call and whether the name was a string literal. The
  // first is in the registry and must give no error; the second is missing from it; for the third,
  // "pick" is the variable's name and not a sound, so it cannot be looked up.
  options.playedSounds = std::vector<PlayedSound>{{"Task Complete", "levels/x/a.cpp:3", true},
                                                  {"Drill", "levels/x/a.cpp:9", true},
                                                  {"pick", "levels/x/a.cpp:12", false}};
  const CheckReport report = checkContent(registry, options);
  const std::vector<std::string> expected{
      "levels/x/a.cpp:9: plays \"Drill\", which the sound registry "
      "(level_content/scenes/bench.json: /objects/7/scripts/0/sounds) lacks",
      "levels/x/a.cpp:12: plays the sound named by pick, which is not a string literal: the "
      "checker cannot see it"};
  // The broken scenes add their own errors to the same report; the made-up path picks out the ones
  // about sounds.
  std::vector<std::string> sounds;
  for (const std::string& e : report.errors)
    if (e.starts_with("levels/x/")) sounds.push_back(e);
  EXPECT_EQ(sounds, expected);
}

TEST(LevelRules, TheScanFindsEveryPlayedNameAndEveryCallItCannotRead) {
  // code_fixture/sounds.cpp: a declaration, two literals, a name in a variable, a direct call,
  // and the forwarding call of playSound itself.
  std::vector<std::string> found;
  for (const PlayedSound& s : playedSounds())
    found.push_back(s.name + " " + s.where + (s.literal ? "" : " (not a literal)"));
  // The declaration and the forwarding call at the end of the fixture must not appear, while the
  // call inside the lambda must. The places point into the fixture, so text inserted above a call
  // there shifts them.
  EXPECT_EQ(found, (std::vector<std::string>{"Drill sounds.cpp:7", "Task Complete sounds.cpp:8",
                                             "pick sounds.cpp:12 (not a literal)",
                                             "Click sounds.cpp:13"}));
}

TEST(LevelRules, SmallHitAreasAreWarningsNotErrors) {
  ScriptRegistry registry;
  addGameScripts(registry);
  const CheckReport report = checkContent(registry, fixtureOptions());
  // One short side is enough for a warning: Part B is 1.40 high but only 1.20 wide, and the Go
  // button is 2.77 wide but only 1.11 high, both against 1.25.
  std::vector<std::string> bench;
  for (const std::string& w : report.warnings)
    if (w.starts_with("level_content/scenes/bench.json:")) bench.push_back(w);
  // Part B is narrower than a fingertip; the 140-unit canvas button is 1.29 world units, the
  // 120-unit-high one is not.
  EXPECT_EQ(bench,
            (std::vector<std::string>{
                "level_content/scenes/bench.json: /objects/4/collider: \"Part B\" hit area 1.20 x "
                "1.40 world units is smaller than 1.25 x 1.25",
                "level_content/scenes/bench.json: /objects/8/children/0/sprite: \"Canvas/Go\" hit "
                "area 300 x 120 canvas units (2.77 x 1.11 world units) is smaller than 1.25 x "
                "1.25 world units"}));
  // The same scene has warnings and still no errors, so a small hit area alone does not make a
  // scene fail.
  EXPECT_TRUE(errorsOf(report, "bench.json").empty());
}

TEST(LevelRules, AClassRegisteredTwiceIsReported) {
  ScriptRegistry registry;
  addGameScripts(registry);
  // registerGameScripts has already taken this name, so this is its second registration, and with
  // a different class.
  registry.add<TaskGroup>("CollisionHandler");
  const CheckReport report = checkContent(registry, fixtureOptions());
  ASSERT_FALSE(report.errors.empty());
  // The clash must lead the report, ahead of the errors from the broken scenes. The fatal check
  // above keeps front() from being called on an empty list.
  EXPECT_EQ(report.errors.front(),
            "scripts: script class \"CollisionHandler\" is registered twice; every script class "
            "needs a name of its own");
}

}  // namespace
}  // namespace fb::test
