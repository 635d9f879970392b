/*
 * Plays one particle burst with the reduced motion setting off and then on, and checks that the
 * setting shrinks what is emitted without altering the effect's own figures. The fixture hands the
 * world a settings service whose answer the test flips between the two bursts, so both run on the
 * same object.
 */
#include "core/repair_effects.h"

#include <algorithm>
#include <cmath>

#include "core/scene_ops.h"
#include "platform/services/app_services.h"
#include "tests/core/fixture_level.h"

namespace fb::test {
namespace {

class MotionSetting : public AppServices {
 public:
  bool reduced = false;
  bool reducedMotion() const override { return reduced; }
  void quit() override {}
  bool openLink(std::string_view) override { return false; }
  bool internetReachable() override { return false; }
  void setScreenAlwaysOn(bool) override {}
  void setMultiTouch(bool) override {}
  bool quitRequested() const override { return false; }
};

struct TaskBurst : LevelFixture {
  MotionSetting app;
  ObjectRef burst;
  void SetUp() override {
    LevelFixture::SetUp();
    w.setServices({nullptr, nullptr, &app, nullptr});
    burst = w.create("EndParticle");
    auto& effect = burst->add<ParticleEffect>();
    effect.count = 24;
    effect.speed = 4;
  }
  const ParticleEffect& effect() { return *burst->get<ParticleEffect>(); }
  // Speed is the length of the velocity in x and y; with no particles the result is 0, so the
  // count is checked first.
  float fastest() {
    float most = 0;
    for (const auto& p : effect().particles())
      most = std::max(most, std::hypot(p.velocity.x, p.velocity.y));
    return most;
  }
};

TEST_F(TaskBurst, ReducedMotionGivesFewerSlowerSparksAndKeepsTheEffectAsItWas) {
  // A finished step and a level's own burst play it the same way.
  playTaskComplete(burst);
  EXPECT_EQ(effect().particles().size(), 24u);
  EXPECT_GT(fastest(), 2.0f);

  app.reduced = true;
  playParticles(burst);
  // A third of 24, and not 32: the second burst replaces the first one's particles.
  EXPECT_EQ(effect().particles().size(), 8u);
  // The limit is 1.4, below the 2.0 the full burst had to exceed; the small extra absorbs float
  // rounding.
  EXPECT_LE(fastest(), 4 * 0.35f + 1e-4f);
  // The scene's own figures are untouched: the next burst without the setting is whole again.
  EXPECT_EQ(effect().count, 24);
  EXPECT_EQ(effect().speed, 4.0f);
}

}  // namespace
}  // namespace fb::test
