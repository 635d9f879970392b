#pragma once
// Where a frame's time went, stage by stage, in the order World::frame runs them. Off by
// default (a clock read per stage costs about as much as a quiet frame's whole game logic);
// benchmarks and tools switch it on.
#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace fb {

struct FrameProfile {
  enum Stage : size_t {
    kStarts,      // start of scripts that have not started
    kPhysics,     // fixed trigger steps
    kPointer,     // press, drag and release
    kUpdates,     // update of every script
    kTweens,      // moves, scales and fades
    kTimers,      // timed and named delayed calls
    kAnimations,  // clips and particles
    kSceneLoad,   // a pending scene load
    kFree,        // freeing what was destroyed this frame
    kStageCount
  };
  static constexpr std::array<std::string_view, kStageCount> kStageNames{
      "starts", "physics",    "pointer",    "updates", "tweens",
      "timers", "animations", "scene load", "free"};

  bool enabled = false;
  std::array<double, kStageCount> lastFrame{};  // seconds of wall time, the last frame
  std::array<double, kStageCount> total{};      // since the profile was switched on or reset
  void reset() {
    lastFrame = {};
    total = {};
  }
};

// Times one stage into the profile when it is on.
class StageTimer {
 public:
  StageTimer(FrameProfile& profile, FrameProfile::Stage stage) : profile_(profile), stage_(stage) {
    if (profile_.enabled) start_ = std::chrono::steady_clock::now();
  }
  ~StageTimer() {
    if (!profile_.enabled) return;
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    profile_.lastFrame[stage_] = s;
    profile_.total[stage_] += s;
  }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  FrameProfile& profile_;
  FrameProfile::Stage stage_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace fb
