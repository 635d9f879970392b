/*
 * Records engine callbacks as "name:event" strings and counts calls made by method name, so tests
 * can compare whole sequences. Each callback goes through note(), which first stores the text and
 * then runs an optional reaction. The helpers below advance a world by frames or by seconds.
 */
#pragma once
// A test script that records what the engine told it.
#include <string>
#include <vector>

#include "platform/world.h"

namespace fb::test {

class Probe : public Behaviour {
 public:
  // Not owned: the list must outlive each callback that may still write to it, including the
  // destroy event.
  std::vector<std::string>* events = nullptr;
  bool pointer = true;
  std::function<void(Probe&, const std::string&)> react;
  int hits = 0;
  int* hitsOut = nullptr;  // counts past the probe's own life

  void note(const std::string& what) {
    // The entry is stored before react runs, so it is kept even when the reaction removes this
    // probe.
    if (events) events->push_back(object().name() + ":" + what);
    if (react) react(*this, what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  bool handlesPointer() const override { return pointer; }
  void onPress() override { note("press"); }
  void onDrag() override { note("drag"); }
  void onRelease() override { note("release"); }
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider& other) override { note("enter " + other.object().name()); }
  void onTriggerStay(Collider& other) override { note("stay " + other.object().name()); }
  void Hit() {
    ++hits;
    if (hitsOut) ++*hitsOut;
  }
  void HitWith(int32_t n) { hits += n; }
  void reflect(Reflect& r) override {
    // These strings are the names that invoke, sendMessage and buttons use to reach the methods.
    r.method("Hit", &Probe::Hit);
    r.method("HitWith", &Probe::HitWith);
  }
};

inline void runFrames(World& w, int n, float dt = 1.0f / 60) {
  for (int i = 0; i < n; ++i) w.frame(dt);
}

// Runs frames until game time has advanced by `seconds` (at 60 frames a second).
inline void runSeconds(World& w, float seconds) {
  // The added half guards against float error: a product of 35.99999 would be cut to 35 frames,
  // but becomes 36.
  const int frames = static_cast<int>(seconds * 60 + 0.5f);
  runFrames(w, frames);
}

}  // namespace fb::test
