#pragma once
// One simulator run: parse the script, boot the game headless, play the script, print the
// events and, at the end, the store.
#include <ostream>
#include <string>
#include <string_view>

#include "apps/common/game.h"
#include "apps/sim/clarity.h"
#include "apps/sim/touch_points.h"

namespace fb::sim {

struct SimOptions {
  std::string scriptName = "script";  // how messages name the script ("play.txt:12: ...")
  std::string contentDir;
  std::string storeFile;  // empty: an in-memory store
  int fps = 60;
  Vec2 screen{kScreenWidth, kScreenHeight};  // the virtual screen, pixels
  bool clarity = false;                      // check what the player sees at every gesture
  SafeArea safeArea;                         // pixels at each edge, for the clarity check
};

// Exit codes.
constexpr int kSimOk = 0;
constexpr int kSimCannotRun = 1;    // the content or the store could not be used
constexpr int kSimScriptError = 2;  // a bad line, or a command no player could carry out
constexpr int kSimUnclear = 3;      // the script ran, and the clarity check found something

int runSim(const SimOptions& options, std::string_view script, std::ostream& out, std::ostream& err,
           const ScriptRegistration& registerScripts);

}  // namespace fb::sim
