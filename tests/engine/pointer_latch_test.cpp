#include "platform/device/input/pointer_latch.h"

#include <gtest/gtest.h>

namespace fb {
namespace {

InputState frame(PointerLatch& latch) {
  InputState input;
  latch.takeInto(input);
  return input;
}

TEST(PointerLatch, ATapBetweenTwoFramesIsPressedForOneFrameWhereItWentDown) {
  PointerLatch latch;
  latch.press(7, {100, 50});
  latch.move(7, {104, 52});
  latch.release(7);
  const InputState first = frame(latch);
  EXPECT_TRUE(first.pointerDown);
  EXPECT_EQ(first.pointer, (Vec2{100, 50}));
  EXPECT_FALSE(frame(latch).pointerDown);
}

TEST(PointerLatch, ADragFollowsTheFingerUntilItLifts) {
  PointerLatch latch;
  latch.press(1, {10, 10});
  EXPECT_EQ(frame(latch).pointer, (Vec2{10, 10}));
  latch.move(1, {30, 40});
  const InputState held = frame(latch);
  EXPECT_TRUE(held.pointerDown);
  EXPECT_EQ(held.pointer, (Vec2{30, 40}));
  latch.release(1);
  const InputState lifted = frame(latch);
  EXPECT_FALSE(lifted.pointerDown);
  EXPECT_EQ(lifted.pointer, (Vec2{30, 40}));
}

// A thumb resting on the side bar never takes the pointer: the finger that lands on the picture
// does, and keeps it until it lifts, even while the thumb stays down.
TEST(PointerLatch, AFingerOnTheBarsNeverBecomesThePointer) {
  PointerLatch latch;
  latch.setPicture({200, 0, 1800, 900});
  latch.press(1, {100, 450});  // the thumb, on the left bar
  EXPECT_FALSE(frame(latch).pointerDown);
  latch.press(2, {900, 400});
  latch.move(1, {120, 460});
  InputState input = frame(latch);
  EXPECT_TRUE(input.pointerDown);
  EXPECT_EQ(input.pointer, (Vec2{900, 400}));
  latch.move(2, {1000, 300});
  latch.release(1);
  input = frame(latch);
  EXPECT_TRUE(input.pointerDown);
  EXPECT_EQ(input.pointer, (Vec2{1000, 300}));
  latch.release(2);
  EXPECT_FALSE(frame(latch).pointerDown);
  // A finger that went down on a bar and slides onto the picture is still not the pointer.
  latch.press(3, {50, 50});
  latch.move(3, {900, 400});
  EXPECT_FALSE(frame(latch).pointerDown);
}

TEST(PointerLatch, OnlyTheFirstFingerDownMovesOrLiftsThePointer) {
  PointerLatch latch;
  latch.press(1, {10, 10});
  latch.press(2, {500, 500});
  latch.move(2, {600, 600});
  latch.release(2);
  const InputState input = frame(latch);
  EXPECT_TRUE(input.pointerDown);
  EXPECT_EQ(input.pointer, (Vec2{10, 10}));
  latch.release(1);
  latch.press(2, {700, 700});  // once the first lifts, another finger may take over
  EXPECT_EQ(frame(latch).pointer, (Vec2{700, 700}));
}

TEST(PointerLatch, CancelEndsThePressAndForgetsWhatWasNotSeenYet) {
  PointerLatch latch;
  latch.press(PointerLatch::kMouse, {5, 5});
  latch.backDown();
  latch.cancel();
  const InputState input = frame(latch);
  EXPECT_FALSE(input.pointerDown);
  EXPECT_FALSE(input.backKey);
}

TEST(PointerLatch, BackKeyIsHeldWhileDownAndATapLastsOneFrame) {
  PointerLatch latch;
  latch.backDown();
  latch.backUp();
  EXPECT_TRUE(frame(latch).backKey) << "a press shorter than a frame still counts";
  EXPECT_FALSE(frame(latch).backKey);
  latch.backDown();
  EXPECT_TRUE(frame(latch).backKey);
  EXPECT_TRUE(frame(latch).backKey);
  latch.backUp();
  EXPECT_FALSE(frame(latch).backKey);
  latch.backTap();
  EXPECT_TRUE(frame(latch).backKey);
  EXPECT_FALSE(frame(latch).backKey);
}

}  // namespace
}  // namespace fb
