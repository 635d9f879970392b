#pragma once
// The game's single pointer and back key, as every front end feeds it: the window its mouse and
// Escape key, the browser its touches, mouse and back gestures. Events arrive between frames;
// each frame takes the state once. The first finger down on the picture owns
// the pointer until it lifts; other fingers are ignored, and a finger that lands outside the
// picture (a thumb resting on the side bars) never becomes the pointer. A press and release between
// two frames still reaches the game: pressed, for one frame, where the finger went down.
#include "platform/math.h"
#include "platform/world.h"

namespace fb {

class PointerLatch {
 public:
  static constexpr int kMouse = -1;  // the id of the mouse; touches use their identifiers

  // The picture's rectangle on the canvas, in the pixels that press() takes; before it is set
  // the whole canvas counts.
  void setPicture(Rect screen) { picture_ = screen; }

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
  Rect picture_;
  bool held_ = false;
  int owner_ = 0;
  Vec2 position_;
  bool pressLatched_ = false;  // pressed since the last frame
  Vec2 pressPosition_;
  bool backHeld_ = false, backLatched_ = false;
};

}  // namespace fb
