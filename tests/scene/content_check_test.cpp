// The checker walks a whole content folder: the build index, scenes, shared templates, clip
// files, and the built atlas and sounds when it is given them.
#include <algorithm>

#include "fixture_scripts.h"
#include "scene_test_support.h"
#include "tools/check/content_check.h"

namespace fb::test {
namespace {

TEST(ContentCheck, ReportsEveryFileOfTheFolder) {
  TempDir dir;
  dir.write("content/project.json",
            R"({"scenes": ["scenes/menu.json", "scenes/gone.json", null], "layers": ["Default"]})");
  dir.write("content/scenes/menu.json", R"({"objects": [
      {"name": "Logo", "sprite": {"image": "menu/logo"}, "audio": {"clip": "sfx/click"},
       "animator": {"clip": "spin"}},
      {"name": "Panel", "use": "panel"}]})");
  dir.write("content/scenes/extra.json",
            R"({"objects": [{"name": "X", "sprite": {"image": "menu/nope"}}]})");
  dir.write("content/scenes/templates/panel.json",
            R"({"name": "Panel", "audio": {"clip": "sfx/missing"}})");
  dir.write("content/anim/shared.json",
            R"({"clips": {"spin": {"length": 1, "rotation": [[0, 0], [1, 360]]}}})");
  dir.write("built/atlas.json", R"({"pages": ["atlas0.png"],
      "images": {"menu/logo": {"page": 0, "x": 0, "y": 0, "w": 10, "h": 10}}})");
  dir.write("built/sounds/sfx/click.wav", "RIFF");

  const ScriptRegistry registry = fixtureRegistry();
  CheckOptions options;
  options.contentDir = dir.path() + "/content";
  options.atlasJson = dir.path() + "/built/atlas.json";
  options.soundsDir = dir.path() + "/built/sounds";
  const CheckReport report = checkContent(registry, options);
  EXPECT_EQ(report.filesChecked, 6);
  // The template's error is found with the scene that uses it and in its own file: once.
  EXPECT_EQ(
      report.errors,
      (std::vector<std::string>{
          "content/project.json: /scenes/1: no scene file content/scenes/gone.json",
          "content/scenes/extra.json: /objects/0/sprite/image: unknown image \"menu/nope\"",
          "content/scenes/templates/panel.json: /audio/clip: unknown audio clip \"sfx/missing\""}));

  // Without the built files, images and sounds are not checked.
  CheckOptions sourceFiles;
  sourceFiles.contentDir = dir.path() + "/content";
  const CheckReport sourceOnly = checkContent(registry, sourceFiles);
  EXPECT_EQ(sourceOnly.errors,
            (std::vector<std::string>{
                "content/project.json: /scenes/1: no scene file content/scenes/gone.json"}));
}

}  // namespace
}  // namespace fb::test
