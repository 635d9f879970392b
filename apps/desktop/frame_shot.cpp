/*
 * Draws the world letterboxed into the window's back buffer, then either writes that picture to a
 * PNG or swaps it onto the screen. Both paths share one helper, which borrows the camera's
 * viewport for the draw and puts it back.
 */
#include "apps/desktop/frame_shot.h"

#include "platform/device/glfw/glfw_window.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport.h"
#include "platform/world.h"

namespace fb {
namespace {

void renderLetterboxed(World& world, const GlfwWindow& window, render::Renderer& renderer) {
  Camera& camera = world.camera();
  const Rect kept = camera.viewport;
  const int w = window.framebufferWidth(), h = window.framebufferHeight();
  camera.viewport = render::letterbox(w, h, camera.aspect);
  renderer.render(world, w, h);
  camera.viewport = kept;
}

}  // namespace

bool writeFrameShot(World& world, const GlfwWindow& window, render::Renderer& renderer,
                    const std::string& path, std::string* error) {
  renderLetterboxed(world, window, renderer);
  // This has to follow the draw with no swapBuffers between, since a swap leaves the back buffer's
  // content undefined.
  return render::writeFramebufferPng(window.framebufferWidth(), window.framebufferHeight(), path,
                                     error);
}

void drawAndShow(World& world, GlfwWindow& window, render::Renderer& renderer) {
  // The window's events are handled, but what the game sees stays the player's.
  const Rect viewport = world.camera().viewport;
  const InputState input = world.input();
  // Both copies are taken before this call because it is handed the whole world.
  window.pollInto(world);
  world.camera().viewport = viewport;
  world.input() = input;
  renderLetterboxed(world, window, renderer);
  window.swapBuffers();
}

}  // namespace fb
