// Calls for the sound-name scan to find; this file is read, never built.
#include "core/scene_ops.h"

void playSound(std::string_view name);

void drill() {
  playSound("Drill");
  onDone([] { playSound("Task Complete"); });
}

void byName(const std::string& pick) {
  playSound(pick);
  audio->Play("Click");
  audio->Play(pick);  // forwards its caller's sound name
}
