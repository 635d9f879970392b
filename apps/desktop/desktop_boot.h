#pragma once
// The desktop game up to its first scene, without a window: the saved progress, the sound and
// app services, the content, the first scene, and the decoding of the atlas pages its first
// frame draws. None of it needs the window, so it runs on a worker thread while the window and
// its GL context come up, which take longer.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/game.h"
#include "apps/desktop/desktop_options.h"
#include "apps/desktop/page_prefetch.h"
#include "apps/desktop/play_script.h"
#include "apps/sim/output_lines.h"
#include "platform/store/file_store.h"

namespace fb {

class GlfwWindow;

// One line on standard error, led by the program's name.
void complain(std::string_view text);

// The saved progress, when there is a place for it: the front end keeps it, so it can tell the
// player when progress is not being kept.
struct SavedProgress {
  std::unique_ptr<FileStore> store;
  bool noPlace = false;  // no data folder at all
  bool told = false;

  bool notSaving() const { return noPlace || (store && store->notSaving()); }
  // Once, in the window's title, where it does not get in the way of play; the reason is on
  // standard error already.
  void tellOnce(GlfwWindow& window);
};

// Members are destroyed last to first: the pages' decoding ends and the printer lets go of the
// log before the game goes, and the store outlives the game, whose objects use it to the end.
struct BootedGame {
  SavedProgress progress;
  std::unique_ptr<Game> game;
  std::optional<sim::EventPrinter> events;  // a played script prints what the game did
  std::optional<PagePrefetch> prefetch;
  int exitCode = 0;  // not 0: the game cannot start, and standard error says why
};

// `script` is the played script, or null.
std::unique_ptr<BootedGame> bootDesktopGame(const DesktopOptions& options, const PlayScript* script,
                                            const std::string& contentDir);

}  // namespace fb
