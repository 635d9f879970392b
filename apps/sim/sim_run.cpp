/*
 * Takes one script from text to exit code. The script is parsed and its waits and frames are added
 * up before a game exists; then the game gets its services and store, loads its content and starts
 * a scene, and a player carries out the commands. Each failure returns early with its message on
 * err. Once the game has been started, out is flushed before such a message, so events already
 * printed come ahead of it.
 */
#include "apps/sim/sim_run.h"

#include <cmath>
#include <memory>

#include "apps/sim/output_lines.h"
#include "apps/sim/player.h"
#include "apps/sim/script.h"
#include "apps/sim/script_error.h"
#include "platform/services/headless_app_services.h"
#include "platform/store/file_store.h"

namespace fb::sim {

int runSim(const SimOptions& options, std::string_view script, std::ostream& out, std::ostream& err,
           const ScriptRegistration& registerScripts) {
  auto scriptError = [&](int line, const std::string& message) {
    err << options.scriptName << ":" << line << ": " << message << "\n";
    return kSimScriptError;
  };
  ScriptResult parsed = parseScript(script);
  // Skipped after a parse error, because the commands are then incomplete; a failure here lands in
  // the same field and is reported the same way.
  if (!parsed.error) parsed.error = checkPlayingTime(parsed.commands, options.fps);
  if (parsed.error) return scriptError(parsed.error->line, parsed.error->message);

  // Declared before the printer, the clarity check and the player, which refer to it, so it is
  // destroyed after them.
  Game game(registerScripts);
  World& world = game.world();
  world.log().setKeep(false);
  // Nothing printed once the run is over (the game's teardown is not part of it).
  const EventPrinter printer(world.log(), out, err);
  game.setApp(std::make_unique<HeadlessAppServices>(game.appEventReport()));
  if (!options.storeFile.empty()) {
    game.setStore(std::make_unique<FileStore>(options.storeFile, [&](std::string_view warning) {
      err << "warning: " << warning << "\n";
    }));
  }

  std::string error;
  if (!game.loadContent(options.contentDir, error)) {
    // A newline is added only to a message that lacks one; an empty message prints nothing.
    err << error << (error.empty() || error.back() == '\n' ? "" : "\n");
    return kSimCannotRun;
  }
  int scene = 0;
  // Only a start in first place picks the scene here; any other script, even an empty one, begins
  // in scene 0.
  if (!parsed.commands.empty() && parsed.commands.front().kind == CommandKind::Start) {
    const Command& start = parsed.commands.front();
    if (!game.hasScene(start.number)) {
      return scriptError(start.line,
                         "no scene " + std::to_string(start.number) + " in the build index");
    }
    scene = start.number;
  } else if (!game.hasScene(0)) {
    err << "no scene 0 in the build index of " << options.contentDir << "\n";
    return kSimCannotRun;
  }
  if (int failed = 0; !game.start(scene, &failed)) {
    out.flush();
    err << "scene " << failed << " cannot be loaded; the game cannot start\n";
    return kSimCannotRun;
  }

  Player player(game, options.fps, out, err, options.scriptName);
  player.setScreen(options.screen, options.safeArea);
  std::unique_ptr<ClarityCheck> clarity;
  if (options.clarity) {
    clarity = std::make_unique<ClarityCheck>(world, options.contentDir, options.screen,
                                             options.safeArea, [&](const std::string& finding) {
                                               // The line is asked for at each finding, so the
                                               // message names the command then being played.
                                               err << options.scriptName << ":" << player.line()
                                                   << ": clarity: " << finding << "\n";
                                             });
    player.clarity = clarity.get();
  }
  // Gestures take game time of their own (a drag holds up to 2 s, a rub up to 10 s a spot):
  // the whole run stays within the same bound as its waits.
  long long framesLeft = std::llround(kMaxPlaySeconds * options.fps);
  player.afterFrame = [&framesLeft] {
    // At 60 fps the count begins at 3600 * 60 = 216000, so frame 216000 still passes and the next
    // one throws.
    if (--framesLeft < 0) throw ScriptError(playingTooLong());
    return true;
  };
  if (std::optional<ParseError> failed = player.run(parsed.commands)) {
    out.flush();
    return scriptError(failed->line, failed->message);
  }
  player.printStore();
  out.flush();
  // Findings do not stop the run: the store is already printed, and only the exit code changes.
  if (clarity && clarity->findings() > 0) {
    err << options.scriptName << ": clarity: " << clarity->findings()
        << (clarity->findings() == 1 ? " finding" : " findings") << "\n";
    return kSimUnclear;
  }
  return kSimOk;
}

}  // namespace fb::sim
