#pragma once
// The browser's touches and mouse as the game's single pointer and back key. Events arrive
// between frames; each frame takes the state once. The first finger down owns the pointer
// until it lifts; other fingers are ignored. A press and release between two frames still
// reaches the game: pressed, for one frame, where the finger went down.
#include "platform/math.h"
#include "platform/world.h"

namespace fb {

class PointerLatch {
 public:
  static constexpr int kMouse = -1;  // the id of the mouse; touches use their identifiers

  void press(int id, Vec2 screen);
  void move(int id, Vec2 screen);
  void release(int id);
  // Every press ends (the page was hidden, the touch was cancelled by the system).
  void cancel();

  void backDown();
  void backUp();
  void backTap();  // a back gesture with no key-up of its own (the browser's back button)

  // This frame's pointer and back key, then forgets presses that have already been seen.
  void takeInto(InputState& input);

 private:
  bool held_ = false;
  int owner_ = 0;
  Vec2 position_;
  bool pressLatched_ = false;  // pressed since the last frame
  Vec2 pressPosition_;
  bool backHeld_ = false, backLatched_ = false;
};

}  // namespace fb
