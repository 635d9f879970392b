// The pages the web build draws before a scene shows hold every image the built scene can
// show, hidden ones and effects included, and no level's pages but its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "apps/common/game.h"
#include "core/register.h"
#include "platform/components.h"
#include "platform/scene/scene_pages.h"
#include "shell/register.h"

namespace fb::test {
namespace {

constexpr int kScenes = 10;  // menu, loading, selection and the seven gadgets

std::vector<int> predictedPages(World& world, int scene) {
  const std::string dir = FB_BUILT_CONTENT_DIR;
  return scenePages(dir + "/" + world.project().scenes[static_cast<size_t>(scene)],
                    dir + "/scenes/templates", world.atlas(), world.animations());
}

// The pages of every image an object of the built scene holds.
std::set<int> heldPages(World& world) {
  std::set<int> pages;
  const auto add = [&](const std::string& image) {
    if (const auto it = world.atlas().find(image); it != world.atlas().end())
      pages.insert(it->second.page);
  };
  world.forEachObject([&](GameObject& o) {
    for (const Sprite* s : o.getAll<Sprite>()) add(s->image);
    for (const ParticleEffect* p : o.getAll<ParticleEffect>()) add(p->image);
  });
  return pages;
}

int pageOf(World& world, const std::string& image) {
  return world.atlas().at(image).page;
}

class ScenePages : public ::testing::TestWithParam<int> {};

TEST_P(ScenePages, HoldEveryImageTheBuiltSceneShows) {
  const int scene = GetParam();
  resetCoreState();
  resetShellState();
  Game game(registerGameScripts);
  std::string error;
  ASSERT_TRUE(game.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
  ASSERT_TRUE(game.start(scene));
  game.frame(1.0f / 60);
  World& world = game.world();
  const std::vector<int> predicted = predictedPages(world, scene);
  for (int page : heldPages(world))
    EXPECT_TRUE(std::binary_search(predicted.begin(), predicted.end(), page))
        << "scene " << scene << " shows an image of page " << page << ", not among its pages";
  // Only the gadget's own level has its pages: the web build never draws all of them at once.
  const int dslrPage = pageOf(world, "dslr/back_cover");
  const bool isDslr = world.project().scenes[static_cast<size_t>(scene)] == "scenes/dslr.json";
  EXPECT_EQ(std::binary_search(predicted.begin(), predicted.end(), dslrPage), isDslr)
      << "scene " << scene;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ScenePages, ::testing::Range(0, kScenes));

}  // namespace
}  // namespace fb::test
