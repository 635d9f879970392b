#pragma once
// Whether the desktop game stands still because its window is in the background: minimised, or
// no longer focused after it had been. As the web page does while hidden, no game time passes
// then and the sounds hold. A window that never got the focus (a window manager that gives none,
// or none at all) keeps playing.

namespace fb {

class WindowAttention {
 public:
  // Called every frame with the window's state; true while the game should stand still.
  bool away(bool minimised, bool focused) {
    if (focused) hadFocus_ = true;
    return minimised || (hadFocus_ && !focused);
  }

 private:
  bool hadFocus_ = false;
};

}  // namespace fb
