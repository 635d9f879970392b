// Random byte damage to a valid scene never crashes the loader: every result is either a
// built scene or a list of errors.
#include <random>
#include <string>

#include "fixture_scripts.h"
#include "scene_test_support.h"

namespace fb::test {
namespace {

// A valid scene that uses many of the format's features is damaged at random and loaded again,
// 3000 times over. Rounds alternate between checking the file and building it into a world that
// then runs one frame. Neither may crash, and in both the returned flag must match whether errors
// were reported. The scene has to stay valid when the format changes, which the test checks first.
const char* kValidScene = R"({
  "version": 1,
  "templates": {"Wire": {"name": "Wire", "id": "w", "line": {"points": [[0, 0], [1, 1]], "width": 0.1},
                         "scripts": [{"class": "Probe", "target": "Wire/End", "list": ["#w"]}],
                         "children": [{"name": "End"}]}},
  "objects": [
    {"name": "Camera Body", "id": "body", "position": [0.5, -1], "scale": [1, 2], "rotation": 15,
     "sprite": {"image": "dslr/back_cover", "order": 3, "layer": "Parts", "color": [1, 1, 1, 0.5]},
     "collider": {"trigger": true}, "animator": {"clip": "pulse", "enabled": false},
     "scripts": [{"class": "Probe", "kind": "CamerBack", "target": "Camera Body/Back", "wire": "#Wire",
                  "list": ["#body", "UI/Play"], "player": "Audio", "home": [1, 2, 0]}],
     "children": [{"name": "Back", "tag": "Part", "active": false}, {"use": "#Wire", "name": "Red"}]},
    {"name": "Audio", "audio": {"clip": "sfx/click", "volume": 0.5},
     "scripts": [{"class": "SoundBank", "sounds": [{"name": "Click", "clip": "sfx/click"},
                                                   {"name": "Place", "volum": 0.3, "loop": true}]},
                 {"class": "Needs", "target": "#body", "items": ["Audio"], "label": "x"}]},
    {"name": "UI", "canvas": true, "children": [
      {"name": "Play", "sprite": {"image": "ui/button"}, "text": {"text": "Play", "size": 48},
       "button": {"target": "#body", "method": "Take", "argument": 3},
       "particles": {"count": 10, "color": [1, 0.8, 0.2, 1]}}]}]})";

TEST(SceneFuzz, MutatedScenesNeverCrash) {
  const ScriptRegistry registry = fixtureRegistry();
  const FixtureContent content;
  TempDir dir;
  {
    // If the undamaged scene were already refused, each round would stop at that same error and
    // test little else, so the test ends here.
    ContentErrors errors;
    const std::string path = dir.write("scenes/valid.json", kValidScene);
    ASSERT_TRUE(checkSceneFile(registry, path, errors, content.project, &content.atlas,
                               content.clips, &content.sounds, "valid.json"))
        << errors.messages.front();
  }
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(20240601);
  const std::string valid = kValidScene;
  // Characters with a meaning in JSON, numbers or paths, so that damage often changes the
  // structure and not just a letter in a name.
  const char interesting[] = "{}[]\",:#/0-9.etnul \\";
  int built = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = valid;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % text.size();
      switch (rng() % 4) {
        case 0:
          text[at] = static_cast<char>(rng() % 256);
          break;
        case 1:
          // sizeof counts the closing zero byte, which is left out of the choice.
          text[at] = interesting[rng() % (sizeof(interesting) - 1)];
          break;
        case 2:
          // erase stops at the end of the text, so the length needs no check.
          text.erase(at, 1 + rng() % 8);
          break;
        default:
          // Copying a piece of the scene elsewhere can repeat keys, ids or brackets that single
          // bytes rarely produce.
          text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 40));
          break;
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (text.empty()) text.assign(1, '{');
    }
    const std::string path = dir.write("scenes/m.json", text);
    // Half the rounds build into a live world, so activation runs on damaged scenes too.
    ContentErrors errors;
    if (round % 2 == 0) {
      const bool ok = checkSceneFile(registry, path, errors, content.project, &content.atlas,
                                     content.clips, &content.sounds, "m.json");
      EXPECT_EQ(ok, errors.empty());
    } else {
      // A new world each round keeps objects of one damaged scene out of the next.
      World world;
      world.atlas() = content.atlas;
      world.animations() = content.clips;
      world.project() = content.project;
      const bool ok = buildSceneFile(world, registry, path, "m.json", errors);
      EXPECT_EQ(ok, errors.empty());
      built += ok;
      world.frame(0.02f);
    }
    // The extra one is the closing line that says more errors were left out.
    EXPECT_LE(errors.messages.size(), errors.limit + 1);
  }
  // The damage is small enough that some rounds still build.
  EXPECT_GT(built, 0);
}

}  // namespace
}  // namespace fb::test
