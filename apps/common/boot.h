#pragma once
// How every front end starts the game: one World with its services, the content installed,
// every script class registered, and scene 0 (the main menu, which creates the sound service)
// started; optionally another scene loaded right after.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb {

// Registers every script class of the game (core, shell, levels).
void registerGameScripts(ScriptRegistry& registry);

struct BootOptions {
  std::string contentDir;  // the built content folder (atlas, sounds, scenes, project.json)
  int scene = 0;           // scene to load after the menu has started
};

// Where the built content is: $FIXBENCH_CONTENT, else ../content next to the executable (a build
// folder), else ../share/fixbench (an installed tree, however it was moved).
std::string defaultContentDir();

}  // namespace fb
