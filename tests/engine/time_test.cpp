#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace fb::test {
namespace {

TEST(Time, MovePausedByScaleZeroEndsExactlyThatMuchLater) {
  World w;
  ObjectRef a = w.create("A");
  auto& probe = a->add<Probe>();
  double doneAt = -1;
  double realDoneAt = -1;
  probe.moveWorld(a, {4, 0, 0}, 1).onComplete([&] {
    doneAt = w.gameTime();
    realDoneAt = w.realTime();
  });
  runSeconds(w, 0.5f);
  const float x = a->worldPosition().x;
  w.setTimeScale(0);
  runSeconds(w, 2);
  EXPECT_EQ(a->worldPosition().x, x);  // frozen
  w.setTimeScale(1);
  // Only half a second of the move is left, so it ends at 0.5 + 2 + 0.5 = 3 s real time and 0.5 +
  // 0.5 = 1 s game time.
  runSeconds(w, 1);
  EXPECT_NEAR(realDoneAt, 3.0, 1e-3);  // 1 s of moving + 2 s of pause
  EXPECT_NEAR(doneAt, 1.0, 1e-3);
  EXPECT_EQ(a->worldPosition(), (Vec3{4, 0, 0}));
}

TEST(Time, StartValueIsReadAtTheFirstTickAfterTheCreatingCodeFinished) {
  World w;
  ObjectRef a = w.create("A");
  auto& probe = a->add<Probe>();
  Vec3 startSeen{-1, -1, -1};
  probe.moveWorld(a, {10, 0, 0}, 1).onStart([&] { startSeen = a->worldPosition(); });
  a->setWorldPosition({2, 0, 0});  // the creating code moves it after making the tween
  runSeconds(w, 0.5f);
  EXPECT_EQ(startSeen, (Vec3{2, 0, 0}));
  // Halfway from 2 to 10 is 6. A start read when the tween was made would be 0 and give 5.
  EXPECT_NEAR(a->worldPosition().x, 6.0f, 1e-3);  // halfway from 2, eased symmetric
  runSeconds(w, 0.5f);
  EXPECT_EQ(a->worldPosition().x, 10.0f);
}

TEST(Time, BuilderKeptPastOtherTweensEndingStillNamesItsTween) {
  World w;
  ObjectRef a = w.create("A"), b = w.create("B");
  auto& probe = a->add<Probe>();
  probe.moveWorld(a, {1, 0, 0}, 0.1f);
  TweenBuilder kept = probe.moveWorld(b, {1, 0, 0}, 1);
  runSeconds(w, 0.5f);  // the first has ended and left the list: the second moved up
  bool done = false;
  // The callback is attached after the list has shifted, so the builder must still find the tween
  // of B. That one ends at 1 s, within the 1.1 s run in total.
  kept.onComplete([&] { done = true; });
  runSeconds(w, 0.6f);
  EXPECT_TRUE(done);
  EXPECT_EQ(b->worldPosition(), (Vec3{1, 0, 0}));
}

TEST(Time, TimedCallsWaitGameTimeAndSeveralRunAtOnce) {
  World w;
  ObjectRef a = w.create("A");
  auto& probe = a->add<Probe>();
  std::vector<std::pair<int, double>> fired;
  probe.after(1.5f, [&] { fired.push_back({1, w.gameTime()}); });
  runSeconds(w, 0.5f);
  probe.after(1.5f, [&] { fired.push_back({2, w.gameTime()}); });
  probe.after(0.0f, [&] { fired.push_back({0, w.gameTime()}); });
  runSeconds(w, 2);
  ASSERT_EQ(fired.size(), 3u);
  // The zero delay was added last but is due first. The others are due at 1.5 s and at 0.5 + 1.5 =
  // 2 s, each counted from its own call.
  EXPECT_EQ(fired[0].first, 0);
  EXPECT_NEAR(fired[1].second, 1.5, 1e-3);
  EXPECT_NEAR(fired[2].second, 2.0, 1e-3);
}

TEST(Time, DelayedTweenReadsItsStartWhenTheDelayEnds) {
  World w;
  ObjectRef a = w.create("A");
  auto& probe = a->add<Probe>();
  double startedAt = -1;
  probe.moveLocalY(a, 700, 1).delay(3).onStart([&] { startedAt = w.gameTime(); });
  runSeconds(w, 1);
  a->setLocalPosition({0, 384, 0});
  runSeconds(w, 2.5f);
  EXPECT_NEAR(startedAt, 3.0, 1e-3);
  // The clock is at 3.5 s, halfway through the move. From 384 that is about 542, while a start of
  // 0 would give about 350 and fail.
  EXPECT_GT(a->localPosition().y, 384);
  runSeconds(w, 1);
  EXPECT_EQ(a->localPosition().y, 700);
}

TEST(Time, FrameDeltaIsClamped) {
  World w;
  // One five-second frame moves the game clock by maxFrameDelta only.
  w.frame(5.0f);
  EXPECT_NEAR(w.gameTime(), w.maxFrameDelta, 1e-6);
}

TEST(Time, AlphaAndScaleTweens) {
  World w;
  ObjectRef a = w.create("A");
  a->add<Sprite>();
  auto& probe = a->add<Probe>();
  probe.fadeAlpha(a, 0, 1);
  probe.scaleTo(a, 2, 1);
  runSeconds(w, 1);
  EXPECT_EQ(a->get<Sprite>()->alpha(), 0);
  EXPECT_EQ(a->localScale().x, 2);
}

// A screw spins two turns as it backs out: the angle runs past 360 instead of wrapping, from
// the angle the object has when the tween starts, and eases in and out.
TEST(Time, RotateTweenTurnsMoreThanOnceFromTheStartAngle) {
  World w;
  ObjectRef a = w.create("A");
  a->setLocalRotation(30);
  auto& probe = a->add<Probe>();
  probe.rotateTo(a, 30 + 720, 1);
  runSeconds(w, 0.5f);
  EXPECT_NEAR(a->localRotation(), 30 + 360, 15);
  runSeconds(w, 0.6f);
  EXPECT_EQ(a->localRotation(), 750);
}

// The frame's profile stays empty until it is switched on; then every stage is timed, each
// frame's figures replacing the last and adding to the total.
TEST(Time, TheFrameProfileTimesEveryStageOnlyWhileItIsOn) {
  World w;
  w.create("A")->add<Probe>();
  runFrames(w, 3);
  for (double s : w.profile().total) EXPECT_EQ(s, 0.0);
  w.profile().enabled = true;
  runFrames(w, 3);
  for (size_t i = 0; i < FrameProfile::kStageCount; ++i) {
    EXPECT_GT(w.profile().total[i], 0.0) << FrameProfile::kStageNames[i];
    EXPECT_GE(w.profile().total[i], w.profile().lastFrame[i]) << FrameProfile::kStageNames[i];
  }
  w.profile().reset();
  w.profile().enabled = false;
  runFrames(w, 1);
  for (double s : w.profile().total) EXPECT_EQ(s, 0.0);
}

}  // namespace
}  // namespace fb::test
