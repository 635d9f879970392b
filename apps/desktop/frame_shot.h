#pragma once
// Pictures of the game as it stands, for --screenshot and --play.
#include <string>

namespace fb {

class GlfwWindow;
class World;
namespace render {
class Renderer;
}

// Draws the world into the window's back buffer, letterboxed to the whole framebuffer, and
// writes that picture as a PNG; nothing is shown on screen. The camera's viewport is left as
// it was, so a player on another virtual screen can go on.
bool writeFrameShot(World& world, const GlfwWindow& window, render::Renderer& renderer,
                    const std::string& path, std::string* error);

// Handles the window's events (close, F11), draws the world letterboxed and shows it, unless
// the picture is the one the window shows already. The game's input and viewport are left as
// they were: a scripted player sets them.
void drawAndShow(World& world, GlfwWindow& window, render::Renderer& renderer);

}  // namespace fb
