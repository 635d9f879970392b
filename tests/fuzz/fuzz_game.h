#pragma once
// The real game for the fuzz targets: built once with the built content (project, art index,
// clips, sounds) and the main menu started, so that the sound service is there as in play; each
// input then gets a world that holds nothing but what is kept across scene loads.
#include <string>

#include "apps/common/game.h"

namespace fb::fuzz {

Game& fuzzGame();

// Every object not kept across scene loads goes (and is freed); the process-wide scene index and
// drag lock start afresh, the game time runs at its normal rate.
void clearScene(Game& game);

// The folder of the shared scene templates in the built content.
std::string templatesDir();

}  // namespace fb::fuzz
