#pragma once
// The desktop game: window, renderer, sound and store around one Game, and its main loop.
#include <chrono>

#include "apps/desktop/desktop_options.h"

namespace fb {

// Exit codes: 0 done, 1 the game could not start (content, font, GL) or a picture could not be
// written, 2 no display or, with --play, a script error. Once the game has started, the process
// ends in here (see quick_exit.h); it returns only when the game cannot start.
int runDesktop(const DesktopOptions& options, std::chrono::steady_clock::time_point processStart);

}  // namespace fb
