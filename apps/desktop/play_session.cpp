#include "apps/desktop/play_session.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "apps/common/game.h"
#include "apps/desktop/frame_shot.h"
#include "apps/sim/player.h"
#include "platform/device/glfw/glfw_window.h"
#include "platform/render/renderer.h"

namespace fb {
namespace {

// The simulator's default frame rate, so a script plays out exactly as it does there.

using Clock = std::chrono::steady_clock;

// Sleeps until each frame is due, so a watched script runs at the speed a player would see.
// A slow frame is not caught up on: the next one is due a step after it.
class FramePacer {
 public:
  explicit FramePacer(double seconds)
      : step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
        due_(Clock::now()) {}
  void wait() {
    due_ += step_;
    const Clock::time_point now = Clock::now();
    if (due_ > now)
      std::this_thread::sleep_until(due_);
    else
      due_ = now;
  }

 private:
  Clock::duration step_;
  Clock::time_point due_;
};

}  // namespace

int playInWindow(const PlayScript& script, const PlaySettings& settings, Game& game,
                 GlfwWindow& window, render::Renderer& renderer) {
  World& world = game.world();
  const bool shooting = !settings.shotsDir.empty();
  if (shooting) {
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
