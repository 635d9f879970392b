/*
 * Checks that a target scene is available, records it for the loading scene and then loads the
 * loading scene in its place.
 */
#include "shell/scene_flow.h"

#include <string>

#include "platform/world.h"
#include "shell/loading_scene.h"

namespace fb {

bool changeSceneViaLoading(int32_t target) {
  World& w = world();
  if (!w.sceneAvailable(target)) {
    w.log().warn("scene " + std::to_string(target) + " is not in the build; staying here");
    return false;
  }
  LoadingScene::sceneInd = target;
  w.loadScene(kLoadingScene);
  return true;
}

}  // namespace fb
