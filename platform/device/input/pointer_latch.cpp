#include "platform/device/input/pointer_latch.h"

namespace fb {

void PointerLatch::press(int id, Vec2 screen) {
  if (held_) return;                                               // a second finger
  if (picture_.width() > 0 && !picture_.contains(screen)) return;  // on the bars
  held_ = true;
  owner_ = id;
  position_ = screen;
  pressLatched_ = true;
  pressPosition_ = screen;
}

void PointerLatch::move(int id, Vec2 screen) {
  if (held_ && id == owner_) position_ = screen;
}

void PointerLatch::release(int id) {
  if (held_ && id == owner_) held_ = false;
}

void PointerLatch::cancel() {
  held_ = false;
  pressLatched_ = false;
  backHeld_ = false;
  backLatched_ = false;
}

void PointerLatch::backDown() {
  backHeld_ = true;
  backLatched_ = true;
}

void PointerLatch::backUp() {
  backHeld_ = false;
}

void PointerLatch::backTap() {
  backLatched_ = true;
}

void PointerLatch::takeInto(InputState& input) {
  input.pointerDown = held_ || pressLatched_;
  // Pressed and lifted within one frame: the press lands where the finger went down.
  input.pointer = pressLatched_ && !held_ ? pressPosition_ : position_;
  input.backKey = backHeld_ || backLatched_;
  pressLatched_ = false;
  backLatched_ = false;
}

}  // namespace fb
