#include "apps/desktop/desktop_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/game.h"
#include "apps/desktop/frame_shot.h"
#include "apps/desktop/page_prefetch.h"
#include "apps/desktop/play_script.h"
#include "apps/desktop/play_session.h"
#include "apps/sim/output_lines.h"
#include "platform/device/glfw/glfw_window.h"
#include "platform/device/openal/openal_audio_device.h"
#include "platform/render/gles.h"
#include "platform/render/renderer.h"
#include "platform/services/desktop_app_services.h"
#include "platform/store/data_dir.h"
#include "platform/store/file_store.h"

namespace fb {
namespace {

using Clock = std::chrono::steady_clock;

// Screenshots advance the game in fixed steps, so the same command gives the same picture.
constexpr float kScreenshotStep = 1.0f / 60.0f;

double millisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void complain(std::string_view text) {
  std::fprintf(stderr, "fixbench: %.*s\n", static_cast<int>(text.size()), text.data());
}

std::optional<render::GlyphAtlas> loadFont() {
  const std::string path = render::kDefaultFontPath;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    complain("the font " + path + " is missing (install the fonts-dejavu-core package)");
    return std::nullopt;
  }
  std::string error;
  auto atlas = render::bakeGlyphAtlasFromFile(path, render::kDefaultEmPixels, &error);
  if (!atlas) complain("cannot use the font: " + error);
  return atlas;
}

// The saved progress, when there is a place for it: the front end keeps it, so it can tell the
// player when progress is not being kept.
struct SavedProgress {
  std::unique_ptr<FileStore> store;
  bool noPlace = false;  // no data folder at all
  bool told = false;

  bool notSaving() const { return noPlace || (store && store->notSaving()); }
  // Once, in the window's title, where it does not get in the way of play; the reason is on
  // standard error already.
  void tellOnce(GlfwWindow& window) {
    if (told || !notSaving()) return;
    told = true;
    window.setTitle("Fixbench (progress is not being saved)");
    complain("progress is not being saved; the game goes on");
  }
};

void useDesktopServices(Game& game, const DesktopOptions& options, SavedProgress& progress) {
  game.setAudio(openAudioDevice(options.mute, complain));
  game.setApp(std::make_unique<DesktopAppServices>(game.appEventReport()));
  // A played script leaves the player's saved progress alone unless told where to keep its own.
  if (!options.play.empty() && options.dataDir.empty()) return;
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? defaultDataDir() : std::filesystem::path(options.dataDir);
  if (dataDir.empty()) {
    complain("no data folder (neither XDG_DATA_HOME nor HOME is set): progress is not saved");
    progress.noPlace = true;
    return;
  }
  progress.store = std::make_unique<FileStore>(storeFileIn(dataDir), complain);
  game.useStore(*progress.store);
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
  if (!GlfwWindow::displayAvailable(&error)) {
    complain("no display available (is DISPLAY set?)");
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

  // The game starts first: what its first frame draws tells which atlas pages to decode while
  // the window opens. The store outlives the game, whose objects use it to the end.
  SavedProgress progress;
  Game game(registerGameScripts);
  World& world = game.world();
  world.log().setKeep(false);
  // A played script prints what the game did as the simulator does; otherwise the log's
  // lines go to the terminal as they are.
  std::optional<sim::EventPrinter> events;
  if (script)
    events.emplace(world.log(), std::cout, std::cerr);
  else
    world.log().setEcho(true);
  useDesktopServices(game, options, progress);
  if (!game.loadContent(contentDir, error)) {
    complain(error);
    return 1;
  }
  const int scene = script ? script->startScene : options.scene;
  if (!game.hasScene(scene)) {
    if (script) {
      std::fprintf(stderr, "%s:%d: no scene %d in the build index\n", script->name.c_str(),
                   script->startLine, scene);
      return 2;
    }
    complain("there is no scene " + std::to_string(scene));
    return 1;
  }
  if (int failed = 0; !game.start(scene, &failed)) {
    // Without it there is nothing to show and no way on: say so rather than open a blank window.
    complain("scene " + std::to_string(failed) +
             " cannot be loaded (see above); the game cannot start");
    return 1;
  }
  const double bootMs = millisecondsSince(processStart);
  PagePrefetch prefetch(world, contentDir);
  auto font = std::async(std::launch::async, loadFont);

  GlfwWindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.iconPath = iconPath(contentDir);
  // A played script paces its own frames.
  windowOptions.vsync = options.screenshot.empty() && !options.exitAfterFirstFrame && !script;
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

  auto glyphs = font.get();
  if (!glyphs) return 1;
  auto renderer = render::Renderer::create(contentDir, std::move(*glyphs), world.log(), &error);
  if (!renderer) {
    complain(error);
    return 1;
  }
  prefetch.uploadTo(*renderer);
  const double texturesMs = millisecondsSince(processStart);

  if (!options.screenshot.empty()) return takeScreenshot(options, game, window, *renderer);
  if (script) return playInWindow(*script, {options.stepShotsDir}, game, window, *renderer);

  double last = window.seconds();
  while (!window.closeRequested() && !game.app().quitRequested()) {
    window.pollInto(world);
    const double now = window.seconds();
    const float dt = std::min(static_cast<float>(now - last), world.maxFrameDelta);
    last = now;
    game.frame(dt);
    progress.tellOnce(window);
    renderer->render(world, window.framebufferWidth(), window.framebufferHeight());
    window.swapBuffers();
    if (options.exitAfterFirstFrame) {
      glFinish();
      std::printf(
          "fixbench: first frame after %.1f ms (display and boot %.1f, window %.1f, textures and "
          "font %.1f,"
          " frame %.1f; %s context, %d x %d, scene %d, %d draw calls)\n",
          millisecondsSince(processStart), bootMs, windowMs - bootMs, texturesMs - windowMs,
          millisecondsSince(processStart) - texturesMs, window.contextApi().c_str(),
          window.framebufferWidth(), window.framebufferHeight(), world.activeScene(),
          renderer->drawCalls());
      // At once, not at exit: a benchmark reading the pipe takes this line as the first frame.
      std::fflush(stdout);
      return 0;
    }
  }
  return 0;
}

}  // namespace fb
