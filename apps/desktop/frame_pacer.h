#pragma once
// Sleeps until each frame is due. A slow frame is not caught up on: the next one is due a step
// after it.
#include <chrono>
#include <thread>

namespace fb {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double seconds)
      : step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
        due_(Clock::now()) {}
  void wait() {
    due_ += step_;
    const Clock::time_point now = Clock::now();
    if (due_ > now)
      std::this_thread::sleep_until(due_);
    else
      due_ = now;
  }
  // A frame was paced by other means (a swap that waits for the screen): the next is due a
  // step from now.
  void restart() { due_ = Clock::now(); }

 private:
  Clock::duration step_;
  Clock::time_point due_;
};

}  // namespace fb
