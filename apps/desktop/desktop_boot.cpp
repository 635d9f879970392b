#include "apps/desktop/desktop_boot.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/device/glfw/glfw_window.h"
#include "platform/device/openal/openal_audio_device.h"
#include "platform/services/desktop_app_services.h"
#include "platform/store/data_dir.h"

namespace fb {
namespace {

void useDesktopServices(Game& game, const DesktopOptions& options, SavedProgress& progress) {
  // The player who asked for silence is not told it is silent, unless the log is wanted.
  const bool quiet = options.mute && !options.log;
  game.setAudio(openAudioDevice(options.mute, [quiet](std::string_view line) {
    if (!quiet) complain(line);
  }));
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

}  // namespace

void complain(std::string_view text) {
  std::fprintf(stderr, "fixbench: %.*s\n", static_cast<int>(text.size()), text.data());
}

void SavedProgress::tellOnce(GlfwWindow& window) {
  if (told || !notSaving()) return;
  told = true;
  window.setTitle("Fixbench (progress is not being saved)");
  complain("progress is not being saved; the game goes on");
}

std::unique_ptr<BootedGame> bootDesktopGame(const DesktopOptions& options, const PlayScript* script,
                                            const std::string& contentDir) {
  auto booted = std::make_unique<BootedGame>();
  booted->game = std::make_unique<Game>(registerGameScripts);
  Game& game = *booted->game;
  World& world = game.world();
  world.log().setKeep(false);
  // A played script prints what the game did as the simulator does; otherwise the terminal
  // gets the warnings, and the game's own lines with --log.
  if (script)
    booted->events.emplace(world.log(), std::cout, std::cerr);
  else
    world.log().setEcho(options.log ? Log::Echo::WarningsAndGame : Log::Echo::Warnings);
  useDesktopServices(game, options, booted->progress);
  std::string error;
  if (!game.loadContent(contentDir, error)) {
    complain(error);
    booted->exitCode = 1;
    return booted;
  }
  const int scene = script ? script->startScene : options.scene;
  if (!game.hasScene(scene)) {
    if (script) {
      std::fprintf(stderr, "%s:%d: no scene %d in the build index\n", script->name.c_str(),
                   script->startLine, scene);
      booted->exitCode = 2;
    } else {
      complain("there is no scene " + std::to_string(scene));
      booted->exitCode = 1;
    }
    return booted;
  }
  if (int failed = 0; !game.start(scene, &failed)) {
    // Without it there is nothing to show and no way on: say so rather than open a blank window.
    complain("scene " + std::to_string(failed) +
             " cannot be loaded (see above); the game cannot start");
    booted->exitCode = 1;
    return booted;
  }
  booted->prefetch.emplace(world, contentDir);
  return booted;
}

}  // namespace fb
