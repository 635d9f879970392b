#pragma once
// How the game moves between scenes: every change goes through the loading scene, which plays
// its animation, swaps the music at the menu border and then loads the target.
#include <cstdint>

namespace fb {

// Build indices of the scenes.
inline constexpr int32_t kMenuScene = 0;
inline constexpr int32_t kLoadingScene = 1;
inline constexpr int32_t kSelectionScene = 2;
inline constexpr int32_t kFirstLevelScene = 3;  // DSLR; the other gadgets follow up to 9
inline constexpr int32_t kLastLevelScene = 9;

// Leaves `target` in LoadingScene::sceneInd and loads the loading scene. A target that is not
// in the build is refused with a warning (the loading scene could never hand over to it, and
// the player would be stuck there); then nothing changes and false is returned.
bool changeSceneViaLoading(int32_t target);

}  // namespace fb
