#pragma once
// Leaving the game at once. The saved progress is written first (a save that failed is tried
// once more) and what was printed reaches its terminal or pipe; everything else (the scene's
// objects, the textures, the GL context and window, the sound device and its mixing thread)
// goes with the process, which the system takes back in one piece faster than the game could
// take it apart. Nothing of them outlives the process: the window system and the sound server
// see their client go, as they do when a program is closed from outside.
namespace fb {

struct SavedProgress;

[[noreturn]] void exitAtOnce(SavedProgress& progress, int code);

}  // namespace fb
