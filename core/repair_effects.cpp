#include "core/repair_effects.h"

#include <algorithm>
#include <cmath>

#include "core/scene_ops.h"
#include "platform/services/app_services.h"

namespace fb {
namespace {

// Where the player asked for reduced motion, a step's burst is a third of the sparks, flying
// out slowly: it still says "done", it does not fill the screen. It lasts as long as ever.
constexpr float kCalmShare = 1.0f / 3, kCalmSpeed = 0.35f;

void playBurst(ObjectRef endParticle) {
  if (!world().app().reducedMotion()) {
    playParticles(endParticle);
    return;
  }
  auto* burst = needComponent<ParticleEffect>(endParticle, "EndParticle");
  if (!burst) return;
  const int count = burst->count;
  const float speed = burst->speed;
  burst->count = std::max(1, static_cast<int>(std::lround(count * kCalmShare)));
  burst->speed = speed * kCalmSpeed;
  burst->play();
  burst->count = count;
  burst->speed = speed;
}

}  // namespace

void playBackSwipe() {
  playSound("Back Swipe");
}

void playPlaced() {
  playSound("AnyThing Place");
}

void playTaskComplete(ObjectRef endParticle) {
  playSound("Task Complete");
  playBurst(endParticle);
}

}  // namespace fb
