#include "apps/desktop/desktop_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/game.h"
#include "apps/desktop/desktop_boot.h"
#include "apps/desktop/frame_pacer.h"
#include "apps/desktop/frame_shot.h"
#include "apps/desktop/play_script.h"
#include "apps/desktop/play_session.h"
#include "apps/desktop/quick_exit.h"
#include "apps/desktop/scene_range.h"
#include "apps/desktop/window_attention.h"
#include "platform/device/glfw/glfw_window.h"
#include "platform/render/gles.h"
#include "platform/render/renderer.h"

namespace fb {
namespace {

using Clock = std::chrono::steady_clock;

// Screenshots advance the game in fixed steps, so the same command gives the same picture.
constexpr float kScreenshotStep = 1.0f / 60.0f;

double millisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The glyph atlas the build baked into the content folder (glyphs.png and glyphs.json).
std::optional<render::GlyphAtlas> loadFont(const std::string& contentDir) {
  std::string error;
  auto atlas =
      render::readGlyphAtlas(contentDir + "/glyphs.png", contentDir + "/glyphs.json", &error);
  if (!atlas) complain("cannot read the glyph atlas: " + error);
  return atlas;
}

std::string iconPath(const std::string& contentDir) {
  const std::filesystem::path icon = std::filesystem::path(contentDir) / "icon.png";
  std::error_code ec;
  return std::filesystem::exists(icon, ec) ? icon.string() : std::string();
}

int takeScreenshot(const DesktopOptions& options, Game& game, GlfwWindow& window,
                   render::Renderer& renderer) {
  World& world = game.world();
  // Game time, so a paused game (time scale 0) does not count; but never more than four
  // times as many steps, so a game that stays paused still gets its picture taken.
  const double until = world.gameTime() + options.after;
  const long maxSteps = std::lround(4 * options.after / kScreenshotStep) + 1;
  for (long i = 0; i < maxSteps && world.gameTime() + 1e-6 < until; ++i) {
    if (game.app().quitRequested()) break;
    window.pollInto(world);
    world.input() = {};  // nobody plays during a screenshot run
    game.frame(kScreenshotStep);
  }
  window.pollInto(world);
  world.input() = {};
  std::string error;
  if (!writeFrameShot(world, window, renderer, options.screenshot, &error)) {
    complain(error);
    return 1;
  }
  std::printf("fixbench: wrote %s (%d x %d, scene %d, %d draw calls)\n", options.screenshot.c_str(),
              window.framebufferWidth(), window.framebufferHeight(), world.activeScene(),
              renderer.drawCalls());
  return 0;
}

}  // namespace

int runDesktop(const DesktopOptions& options, Clock::time_point processStart) {
  const std::string contentDir = defaultContentDir();
  std::string error;
  // A scene that is not there is refused before any window or sound opens.
  if (const std::string outOfRange = sceneOutOfRange(options.scene, contentDir);
      !outOfRange.empty()) {
    complain(outOfRange);
    return 2;
  }
  // The script is read before the game starts, so a bad line stops the run before anything
  // has happened.
  std::optional<PlayScript> script;
  if (!options.play.empty()) {
    script = readPlayScript(options.play, &error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  // The font, and the game with its first scene and that scene's pages, are made ready on
  // other threads while the window and its GL context come up, which take longer than both.
  GlfwWindow::prepareProcess();
  auto font = std::async(std::launch::async, loadFont, contentDir);
  double bootedMs = 0;
  auto booting = std::async(std::launch::async, [&] {
    auto booted = bootDesktopGame(options, script ? &*script : nullptr, contentDir);
    bootedMs = millisecondsSince(processStart);
    return booted;
  });
  if (!GlfwWindow::displayAvailable(&error)) {
    complain("no display available (is DISPLAY set?)");
    return 2;
  }
  const double displayMs = millisecondsSince(processStart);

  GlfwWindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.iconPath = iconPath(contentDir);
  // A played script paces its own frames.
  windowOptions.vsync = options.screenshot.empty() && !options.exitAfterFirstFrame && !script;
  // Shown once there is a game to show: one that cannot start opens no window.
  windowOptions.visible = false;
  auto opened = GlfwWindow::open(windowOptions);
  if (!opened.window) {
    if (opened.noDisplay) {
      complain("no display available (is DISPLAY set?)");
      return 2;
    }
    complain("cannot open a window: " + opened.error);
    return 1;
  }
  if (!opened.notice.empty()) complain(opened.notice);
  GlfwWindow& window = *opened.window;
  const double windowMs = millisecondsSince(processStart);
  const std::unique_ptr<BootedGame> booted = booting.get();
  if (booted->exitCode != 0) return booted->exitCode;
  Game& game = *booted->game;
  World& world = game.world();
  SavedProgress& progress = booted->progress;
  window.show();
  const double readyMs = millisecondsSince(processStart);

  auto glyphs = font.get();
  if (!glyphs) return 1;
  auto renderer = render::Renderer::create(contentDir, std::move(*glyphs), world.log(), &error);
  if (!renderer) {
    complain(error);
    return 1;
  }
  renderer->setFramebufferKept(window.keepsBackBuffer());
  booted->prefetch->uploadTo(*renderer);
  const double texturesMs = millisecondsSince(processStart);

  if (!options.screenshot.empty())
    exitAtOnce(progress, takeScreenshot(options, game, window, *renderer));
  if (script)
    exitAtOnce(progress, playInWindow(*script, {options.stepShotsDir}, game, window, *renderer));

  double last = window.seconds();
  // A frame that changes nothing is not shown, so no swap waits for the screen: the loop then
  // sleeps for the rest of a 60th of a second.
  FramePacer pacer(1.0 / 60);
  WindowAttention attention;
  bool paused = false;
  while (!window.closeRequested() && !game.app().quitRequested()) {
    window.pollInto(world);
    if (const bool away = attention.away(window.minimised(), window.focused()); away != paused) {
      paused = away;
      game.audio().setPaused(paused);
    }
    if (paused) {
      window.waitEvents(0.25);
      last = window.seconds();
      continue;
    }
    const double now = window.seconds();
    const float dt = std::min(static_cast<float>(now - last), world.maxFrameDelta);
    last = now;
    game.frame(dt);
    progress.tellOnce(window);
    const auto show = window.takeRedrawRequest() || options.exitAfterFirstFrame
                          ? render::Renderer::Show::Always
                          : render::Renderer::Show::IfChanged;
    if (renderer->render(world, window.framebufferWidth(), window.framebufferHeight(), show)) {
      window.swapBuffers();
      pacer.restart();
    } else {
      pacer.wait();
    }
    if (options.exitAfterFirstFrame) {
      glFinish();
      std::printf(
          "fixbench: first frame after %.1f ms (display %.1f, window %.1f, game ready at %.1f"
          " beside them, waited %.1f, textures and font %.1f, frame %.1f; %s context, %d x %d,"
          " scene %d, %d draw calls)\n",
          millisecondsSince(processStart), displayMs, windowMs - displayMs, bootedMs,
          readyMs - windowMs, texturesMs - readyMs, millisecondsSince(processStart) - texturesMs,
          window.contextApi().c_str(), window.framebufferWidth(), window.framebufferHeight(),
          world.activeScene(), renderer->drawCalls());
      // At once, not at exit: a benchmark reading the pipe takes this line as the first frame.
      std::fflush(stdout);
      break;
    }
  }
  exitAtOnce(progress, 0);
}

}  // namespace fb
