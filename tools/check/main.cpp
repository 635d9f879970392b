// fixbench-check CONTENT_SRC_DIR [--atlas BUILT_ATLAS_JSON] [--sounds BUILT_SOUNDS_DIR]
// Prints every content error, one a line, then the warnings ("warning: ..."); exits 1 when there
// is any error, 2 on a usage mistake.
#include <cstdio>
#include <string>

#include "tools/check/content_check.h"

#ifdef FB_CHECK_GAME_SCRIPTS
#include "apps/common/boot.h"
#include "core/level_description.h"
#endif

namespace {
// Returns the exit code, so main can print the help and leave in one statement.
int usage() {
  std::fprintf(stderr,
               "usage: fixbench-check CONTENT_SRC_DIR [--atlas BUILT_ATLAS_JSON] "
               "[--sounds BUILT_SOUNDS_DIR]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  fb::CheckOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last, with no value after it, fails this test and the next one because of
    // its dash, so it ends in usage(). So does a second folder. A repeated option overwrites the
    // earlier value.
    if ((arg == "--atlas" || arg == "--sounds") && i + 1 < argc) {
      (arg == "--atlas" ? options.atlasJson : options.soundsDir) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.contentDir.empty()) {
      options.contentDir = arg;
    } else {
      return usage();
    }
  }
  if (options.contentDir.empty()) return usage();

  fb::ScriptRegistry registry;
#ifdef FB_CHECK_GAME_SCRIPTS
  fb::registerGameScripts(registry);
  // Sets the optional to an empty list, which is not the same as unset: the workings are checked
  // from here on, and a scene whose items need a level missing from the list gets errors.
  options.levels.emplace();
  for (const fb::LevelDescription& level : fb::allLevels()) {
    fb::LevelRules rules{std::string(level.folder), {}};
    // The enum value is the index into the name table, so the table must keep the enum's order.
    for (fb::ItemWorking w : level.handledWorkings)
      rules.handledWorkings.emplace_back(fb::kItemWorkingNames[static_cast<size_t>(w)]);
    options.levels->push_back(std::move(rules));
  }
  options.playedSounds = fb::playedSounds();
#else
  std::fprintf(stderr,
               "fixbench-check: built without the game's scripts; every script class "
               "will be reported unknown\n");
#endif
  const fb::CheckReport report = fb::checkContent(registry, options);
  // Findings go to standard output and the summary to standard error, so the list can be piped on
  // its own.
  for (const std::string& e : report.errors) std::printf("%s\n", e.c_str());
  for (const std::string& w : report.warnings) std::printf("warning: %s\n", w.c_str());
  std::fprintf(stderr, "fixbench-check: %d files, %zu errors, %zu warnings\n", report.filesChecked,
               report.errors.size(), report.warnings.size());
  // Warnings do not change the exit code.
  return report.errors.empty() ? 0 : 1;
}
