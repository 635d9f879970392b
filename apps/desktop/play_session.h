#pragma once
// --play: a simulator script played by the simulator's own player, in the window, one fixed
// frame step at a time, each frame drawn and shown.
#include <string>

#include "apps/desktop/play_script.h"

namespace fb {

class Game;
class GlfwWindow;
namespace render {
class Renderer;
}

struct PlaySettings {
  std::string shotsDir;  // empty: no pictures, and frames paced to real time
};

// The game must have been started in the script's start scene. Prints the events and, at the
// end, the store, as the simulator does. Returns the exit code: 0 when the script ran to its
// end (or the game quit, or the window was closed), 1 when a picture could not be written,
// 2 on a script error.
int playInWindow(const PlayScript& script, const PlaySettings& settings, Game& game,
                 GlfwWindow& window, render::Renderer& renderer);

}  // namespace fb
