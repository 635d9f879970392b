// The project file, the atlas index and clip files, and scenes loaded by build index.
#include <string>

#include "fixture_scripts.h"
#include "scene_test_support.h"

namespace fb::test {
namespace {

// The null keeps build index 2 taken but without a scene; it is read as an empty path, so the
// other indices do not shift.
const char* kProject = R"({
  "scenes": ["scenes/menu.json", "scenes/level.json", null],
  "layers": ["Background", "Default", "Parts"]})";

TEST(ProjectLoader, ReadsTheBuildIndexAtlasAndClips) {
  TempDir dir;
  dir.write("project.json", kProject);
  dir.write("atlas.json", R"({"pages": ["atlas0.png"],
      "images": {"dslr/back_cover": {"page": 0, "x": 4, "y": 8, "w": 200, "h": 100}}})");
  // The two clips cover different tracks: "pulse" has three scale keys and loops, "bar" has a
  // frame and two events, the second with an argument. The frame names an image that the atlas
  // above holds.
  dir.write("anim/hints.json", R"({"clips": {
      "pulse": {"length": 1, "loop": true, "scale": [[0, 1], [0.5, 1.15], [1, 1]]},
      "bar": {"length": 3, "loop": false, "frames": [[0, "dslr/back_cover"]],
              "events": [{"time": 1, "method": "NewChuss"}, {"time": 3, "method": "Go", "argument": 2}]}}})");
  World world;
  ContentErrors errors;
  // The message is only evaluated when the assertion fails, so front() is not called on the empty
  // list of a good load.
  ASSERT_TRUE(loadProject(world, dir.path(), errors)) << errors.messages.front();
  EXPECT_EQ(world.project().scenes,
            (std::vector<std::string>{"scenes/menu.json", "scenes/level.json", ""}));
  // A layer's rank is its position in the project's list, counted from 0: Background 0, Default 1,
  // Parts 2.
  EXPECT_EQ(world.project().layerRank("Parts"), 2);
  EXPECT_EQ(world.atlas().at("dslr/back_cover").w, 200);
  const AnimationClip& bar = *world.animations().at("bar");
  EXPECT_FALSE(bar.loop);
  ASSERT_EQ(bar.events.size(), 2u);
  EXPECT_EQ(bar.events[1].method, "Go");
  EXPECT_EQ(bar.events[1].argument, 2);
  EXPECT_EQ(world.animations().at("pulse")->scale.size(), 3u);
}

// The folder has a project file but no atlas or clips. The load still succeeds, and the gap shows
// up in the world's log instead of in the errors.
TEST(ProjectLoader, MissingAtlasIsOnlyAWarning) {
  TempDir dir;
  dir.write("project.json", kProject);
  World world;
  ContentErrors errors;
  EXPECT_TRUE(loadProject(world, dir.path(), errors));
  EXPECT_EQ(world.log().lines(LogKind::Warning),
            (std::vector<std::string>{"no atlas index (atlas.json): sprites have no images"}));
}

TEST(ProjectLoader, ReportsBadProjectAtlasAndClips) {
  TempDir dir;
  dir.write("project.json", R"({"scenes": ["../outside.json", 3], "layers": ["A", "A"]})");
  dir.write("atlas.json",
            R"({"pages": [], "images": {"x": {"page": 1, "x": 0, "y": 0, "w": -1, "h": 1}}})");
  // This file defines "pulse" first, so the copy in b.json is the one reported, with this file
  // named as the other place.
  dir.write("anim/a.json", R"({"clips": {"pulse": {"length": 1}}})");
  // The second alpha key goes back from time 1 to 0.5, hence the path /alpha/1/0. The event at 3
  // lies past the length of 2 and also lacks its method, which gives two separate errors.
  dir.write("anim/b.json", R"({"clips": {"pulse": {"length": 1},
      "bad": {"length": 2, "alpha": [[1, 0], [0.5, 1]], "frames": [[0, "nope"]], "events": [{"time": 3}]}}})");
  World world;
  ContentErrors errors;
  EXPECT_FALSE(loadProject(world, dir.path(), errors));
  // The whole list is compared, so order counts and an extra message fails the test. One bad file
  // does not stop the load: project, atlas and clip errors are all gathered in a single call.
  // Within b.json "bad" comes before "pulse", although the file has them the other way round.
  EXPECT_EQ(errors.messages,
            (std::vector<std::string>{
                "content/project.json: /scenes/0: expected a .json path inside the content folder, "
                "or null",
                "content/project.json: /scenes/1: expected a string",
                "content/project.json: /layers/1: layer \"A\" is listed twice",
                "content/atlas.json: /images/x/w: expected a number of pixels, 0 or more",
                "content/anim/b.json: /clips/bad/alpha/1/0: times must not go down",
                "content/anim/b.json: /clips/bad/events/0/time: time 3.000000 is outside the clip "
                "(0 to 2.000000)",
                "content/anim/b.json: /clips/bad/events/0/method: missing \"method\"",
                "content/anim/b.json: /clips/pulse: clip \"pulse\" is also defined in "
                "content/anim/a.json"}));
}

// Gives each test its own folder and world with three build indices: 0 loads, 1 has a misspelt key
// in its second object, 2 has no scene.
class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    // The hook log is one static list for the whole process, so entries of earlier tests must go
    // before a test compares it.
    hookLog().clear();
    dir.write("project.json", kProject);
    dir.write("scenes/menu.json",
              R"({"objects": [{"name": "Menu", "scripts": [{"class": "Probe"}]}]})");
    dir.write("scenes/level.json", R"({"objects": [{"name": "Level",
        "scripts": [{"class": "Probe", "wire": "panel"}]}, {"name": "Bad", "sprit": {}}]})");
    // The Probe in level.json names this template in "wire"; with the file there, the misspelt key
    // is the only error of that scene.
    dir.write("scenes/templates/panel.json", R"({"name": "Panel"})");
    ContentErrors errors;
    EXPECT_TRUE(loadProject(world, dir.path(), errors));
    installSceneLoader(world, registry, dir.path());
    // No atlas.json is written here, so loadProject has logged its warning. Clearing it lets the
    // tests count warnings and read them from index 0.
    world.log().clear();
  }

  // Members are destroyed in reverse order, so the world goes before the registry and the folder
  // that its scene loader was given.
  TempDir dir;
  ScriptRegistry registry = fixtureRegistry();
  World world;
};

TEST_F(SceneLoaderTest, LoadsScenesByIndex) {
  world.loadScene(0);
  // loadScene is given the index, and this call must follow before the outcome is checked.
  world.applyPendingLoad();
  EXPECT_EQ(world.activeScene(), 0);
  EXPECT_TRUE(world.findPath("Menu"));
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"awake Menu", "enable Menu"}));
}

// The error sits in the second object, yet the sound first one, "Level", is not built either: a
// scene is built whole or not at all.
TEST_F(SceneLoaderTest, ASceneWithErrorsIsNotBuiltAndSaysWhy) {
  world.loadScene(1);
  world.applyPendingLoad();
  EXPECT_FALSE(world.findPath("Level"));
  const auto warnings = world.log().lines(LogKind::Warning);
  // Must be an ASSERT, since going on with an empty list would index past its end.
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings[0],
            "content/scenes/level.json: /objects/1/sprit: unknown key \"sprit\" of an object");
}

// The broken scene is checked before the running one goes: the menu stays, awake and enabled
// once only, and the log says what is wrong with file and place.
TEST_F(SceneLoaderTest, ASceneThatFailsLeavesTheRunningOneInPlace) {
  world.loadScene(0);
  world.applyPendingLoad();
  // Drops the menu's own awake and enable entries, so that anything logged from here on would come
  // from the failed load.
  hookLog().clear();
  world.loadScene(1);
  world.applyPendingLoad();
  EXPECT_EQ(world.activeScene(), 0);
  EXPECT_TRUE(world.lastLoadFailed());
  ASSERT_TRUE(world.findPath("Menu"));
  EXPECT_TRUE(world.findPath("Menu")->activeInHierarchy());
  EXPECT_FALSE(world.findPath("Level"));
  EXPECT_EQ(hookLog(), std::vector<std::string>{}) << "the menu's scripts were not touched";
  const auto warnings = world.log().lines(LogKind::Warning);
  // Exactly two warnings are expected: first the error with its file and place, then the line that
  // says which scene stays.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "content/scenes/level.json: /objects/1/sprit: unknown key \"sprit\" of an object");
  EXPECT_EQ(warnings[1], "scene 1 failed to load; staying in scene 0");
  // A good scene still replaces it afterwards.
  dir.write("scenes/level.json", R"({"objects": [{"name": "Level"}]})");
  // The same index is asked for again after its file was rewritten, so the earlier failure must
  // not stick and the file must be read anew.
  world.loadScene(1);
  world.applyPendingLoad();
  EXPECT_EQ(world.activeScene(), 1);
  EXPECT_FALSE(world.findPath("Menu"));
  EXPECT_TRUE(world.findPath("Level"));
  EXPECT_FALSE(world.lastLoadFailed());
}

// Index 2 is the null entry of the project file. Asking for it leaves the running menu as it was,
// like a scene that fails to load.
TEST_F(SceneLoaderTest, AnIndexWithoutSceneKeepsTheCurrentOne) {
  world.loadScene(0);
  world.applyPendingLoad();
  world.loadScene(2);
  world.applyPendingLoad();
  EXPECT_EQ(world.activeScene(), 0);
  EXPECT_TRUE(world.findPath("Menu"));
}

}  // namespace
}  // namespace fb::test
