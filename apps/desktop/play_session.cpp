/*
 * Plays a parsed script in the window step by step: the simulator's player runs the commands of a
 * step, and its afterFrame hook draws each frame and answers whether the window is still wanted.
 * With a shots directory set, a picture is taken before each step that names one and again at the
 * end, and frames are not paced. The exit code tells a failed picture (1) from a script error (2).
 */
#include "apps/desktop/play_session.h"

#include <filesystem>
#include <iostream>

#include "apps/common/game.h"
#include "apps/desktop/frame_pacer.h"
#include "apps/desktop/frame_shot.h"
#include "apps/sim/player.h"
#include "platform/device/glfw/glfw_window.h"
#include "platform/render/renderer.h"

namespace fb {

int playInWindow(const PlayScript& script, const PlaySettings& settings, Game& game,
                 GlfwWindow& window, render::Renderer& renderer) {
  World& world = game.world();
  const bool shooting = !settings.shotsDir.empty();
  if (shooting) {
    // Given an error code, create_directories does not throw, and a directory that exists already
    // is no error.
    std::error_code ec;
    std::filesystem::create_directories(settings.shotsDir, ec);
    if (ec) {
      std::cerr << "fixbench: cannot make " << settings.shotsDir << ": " << ec.message() << "\n";
      return 1;
    }
  }
  auto shoot = [&](const std::string& name) {
    const std::string path = (std::filesystem::path(settings.shotsDir) / name).string();
    std::string error;
    if (!writeFrameShot(world, window, renderer, path, &error)) {
      std::cerr << "fixbench: " << error << "\n";
      return false;
    }
    std::cerr << "fixbench: wrote " << path << "\n";
    return true;
  };

  sim::Player player(game, kPlayFps, std::cout, std::cerr, script.name);
  // Sleeps until each frame is due, so a watched script runs at the speed a player would see.
  FramePacer pacer(1.0 / kPlayFps);
  player.afterFrame = [&] {
    drawAndShow(world, window, renderer);
    if (!shooting) pacer.wait();
    return !window.closeRequested();
  };

  for (const PlayStep& step : script.steps) {
    if (shooting && !step.shotName.empty() && !shoot(step.shotName)) return 1;
    if (std::optional<sim::ParseError> failed = player.run(step.commands)) {
      std::cout.flush();
      std::cerr << script.name << ":" << failed->line << ": " << failed->message << "\n";
      return 2;
    }
    if (player.gameQuit() || player.stopped()) break;
  }
  // Closing the window is no failure, so the code is 0, but the store and the end picture are left
  // out.
  if (player.stopped()) {
    std::cout.flush();
    std::cerr << "fixbench: the window was closed before the script ended\n";
    return 0;
  }
  player.printStore();
  std::cout.flush();
  if (shooting && !shoot(script.endShotName)) return 1;
  return 0;
}

}  // namespace fb
