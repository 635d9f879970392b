/*
 * Creates the shared option holder when it is first asked for.
 */
#include "shell/game_manager.h"

namespace fb {

GameManager& GameManager::Instance() {
  if (!instance) instance = std::make_unique<GameManager>();
  return *instance;
}

}  // namespace fb
