#include "apps/desktop/frame_shot.h"

#include "platform/device/glfw/glfw_window.h"
#include "platform/render/renderer.h"
#include "platform/render/viewport.h"
#include "platform/world.h"

namespace fb {
namespace {

bool renderLetterboxed(World& world, const GlfwWindow& window, render::Renderer& renderer,
                       render::Renderer::Show show) {
  Camera& camera = world.camera();
  const Rect kept = camera.viewport;
  const int w = window.framebufferWidth(), h = window.framebufferHeight();
  camera.viewport = render::letterbox(w, h, camera.aspect);
  const bool drawn = renderer.render(world, w, h, show);
  camera.viewport = kept;
  return drawn;
}

}  // namespace

bool writeFrameShot(World& world, const GlfwWindow& window, render::Renderer& renderer,
                    const std::string& path, std::string* error) {
  renderLetterboxed(world, window, renderer, render::Renderer::Show::Always);
  return render::writeFramebufferPng(window.framebufferWidth(), window.framebufferHeight(), path,
                                     error);
}

void drawAndShow(World& world, GlfwWindow& window, render::Renderer& renderer) {
  // The window's events are handled, but what the game sees stays the player's.
  const Rect viewport = world.camera().viewport;
  const InputState input = world.input();
  window.pollInto(world);
  world.camera().viewport = viewport;
  world.input() = input;
  const auto show = window.takeRedrawRequest() ? render::Renderer::Show::Always
                                               : render::Renderer::Show::IfChanged;
  // A frame the same as the last is not shown again: the window still shows it.
  if (renderLetterboxed(world, window, renderer, show)) window.swapBuffers();
}

}  // namespace fb
