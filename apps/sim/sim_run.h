#pragma once
// One simulator run: parse the script, boot the game headless, play the script, print the
// events and, at the end, the store.
#include <ostream>
#include <string>
#include <string_view>

#include "apps/common/game.h"

namespace fb::sim {

struct SimOptions {
  std::string scriptName = "script";  // how messages name the script ("play.txt:12: ...")
  std::string contentDir;
  std::string storeFile;  // empty: an in-memory store
  int fps = 60;
};

// Exit codes.
constexpr int kSimOk = 0;
constexpr int kSimCannotRun = 1;    // the content or the store could not be used
constexpr int kSimScriptError = 2;  // a bad line, or a command no player could carry out

int runSim(const SimOptions& options, std::string_view script, std::ostream& out, std::ostream& err,
           const ScriptRegistration& registerScripts);

}  // namespace fb::sim
