// What every scene of the build index does at its start, on the built content, one row a scene:
// a scene added to content/project.json is covered without a change here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/common/boot.h"
#include "apps/common/game.h"
#include "platform/scene/loader.h"

namespace fb::test {
namespace {

std::vector<int> builtScenes() {
  World scratch;
  ContentErrors errors;
  loadProject(scratch, FB_BUILT_CONTENT_DIR, errors);
  std::vector<int> scenes;
  const std::vector<std::string>& files = scratch.project().scenes;
  for (size_t i = 0; i < files.size(); ++i)
    if (!files[i].empty()) scenes.push_back(static_cast<int>(i));
  return scenes;
}

class EveryScene : public ::testing::TestWithParam<int> {};

TEST_P(EveryScene, StartSetsTheSceneAspect) {
  const int scene = GetParam();
  Game game(registerGameScripts);
  std::string error;
  ASSERT_TRUE(game.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
  ASSERT_TRUE(game.start(scene));
  // Loaded again on a camera of another shape, so only this scene's own start can set it.
  World& world = game.world();
  world.camera().aspect = 1.0f;
  world.loadScene(scene);
  world.applyPendingLoad();
  ASSERT_FALSE(world.lastLoadFailed());
  game.frame(1.0f / 60);
  EXPECT_EQ(world.camera().aspect, 1.7708334f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(builtScenes()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "scene" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace fb::test
