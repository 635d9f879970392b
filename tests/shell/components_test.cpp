// The sprite button, the caption and the option holder on bare worlds.
#include <gtest/gtest.h>

#include <optional>

#include "core/register.h"
#include "shell/game_manager.h"
#include "shell/my_button.h"
#include "shell/register.h"
#include "shell/text_controller.h"

namespace fb::test {
namespace {

// Records which form of a message arrived. The integer form is listed first so that a message
// with an argument reaches it rather than the plain form.
class Receiver : public Behaviour {
 public:
  int plainCalls = 0;
  // Empty until the integer form arrives, so that a received 0 differs from no call.
  std::optional<int32_t> argument;
  void Ping(int32_t value) { argument = value; }
  void PingPlain() { ++plainCalls; }
  void reflect(Reflect& r) override {
    r.method("Ping", &Receiver::Ping);
    r.method("Ping", &Receiver::PingPlain);
  }
};

struct BareWorld : ::testing::Test {
  World w;
  void SetUp() override {
    // Core and shell keep state outside the World, so a new World alone would not clear what an
    // earlier test left behind.
    resetCoreState();
    resetShellState();
    w.camera().viewport = {0, 0, 1700, 960};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0f / 60);
  }
  // Rounds to the nearest frame: 1.05 s becomes 63 frames. Plain truncation could lose one when
  // the product falls just below a whole number.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(ShellRegistry, EveryShellClassIsKnownByItsName) {
  ScriptRegistry registry;
  registerShellScripts(registry);
  for (const char* name : {"MainMenuManager", "LoadingScene", "SelectionManager", "LevelUnlocking",
                           "Settinghandler", "ExitPopUp", "MyButton", "TextController"})
    EXPECT_TRUE(registry.has(name)) << name;
}

struct SpriteButton : BareWorld {
  // Builds a target and a button at the world's origin, gives them one frame to start, then holds
  // the pointer on the button for one frame and releases it for another. The returned receiver
  // belongs to the target, so it must not be used once the target is destroyed.
  Receiver* press(int32_t parameterInt) {
    ObjectRef target = w.create("Target");
    auto& receiver = target->add<Receiver>();
    ObjectRef button = w.create("Button");
    button->add<Sprite>().size = {1.5f, 1.5f};
    button->add<Collider>().size = {1.5f, 1.5f};
    auto& b = button->add<MyButton>();
    b.targetObject = target;
    b.methodName = "Ping";
    b.parameterInt = parameterInt;
    frames(1);
    w.input().pointer = w.camera().worldToScreen({0, 0});
    w.input().pointerDown = true;
    frames(1);
    w.input().pointerDown = false;
    frames(1);
    return &receiver;
  }
};

TEST_F(SpriteButton, OnlyMinusOneSendsTheMessageWithoutAnArgument) {
  struct Case {
    int32_t parameterInt;
    int plainCalls;
    std::optional<int32_t> argument;
  };
  // -1 is the marker for "no argument"; 0 is an ordinary value and has to arrive as an argument.
  for (const Case& c : {Case{-1, 1, std::nullopt}, Case{0, 0, 0}, Case{7, 0, 7}}) {
    SCOPED_TRACE(c.parameterInt);
    Receiver* r = press(c.parameterInt);
    EXPECT_EQ(r->plainCalls, c.plainCalls);
    EXPECT_EQ(r->argument, c.argument);
    // Works on a copy, since destroying objects may change the list of roots. The world is emptied
    // because the next case puts its button on the same spot.
    for (ObjectRef root : std::vector<ObjectRef>(w.roots())) w.destroy(root);
    frames(1);
  }
}

struct Caption : BareWorld {
  ObjectRef caption;
  TextController* controller = nullptr;
  void SetUp() override {
    BareWorld::SetUp();
    caption = w.create("Caption");
    // 700 is the height the caption slides in from and returns to; it rests at 384.
    caption->setLocalPosition({0, 700, 0});
    caption->add<Text>();
    controller = &caption->add<TextController>();
    // Must be set before the first frame, which is when the controller shows it.
    controller->myString = "first";
  }
  float y() const { return caption->localPosition().y; }
  const std::string& text() const { return caption->get<Text>()->text; }
};

TEST_F(Caption, SlidesInStaysThreeSecondsAndSlidesOut) {
  frames(1);  // start shows myString
  EXPECT_EQ(text(), "first");
  seconds(1.05f);
  EXPECT_FLOAT_EQ(y(), 384);
  // Now just under 4 s after the start: about one second of sliding in and nearly three of
  // resting.
  seconds(2.9f);  // still resting
  EXPECT_FLOAT_EQ(y(), 384);
  // About 5.1 s after the start, so the slide-out, which takes about a second, has ended.
  seconds(1.15f);
  EXPECT_FLOAT_EQ(y(), 700);
}

TEST_F(Caption, ASecondCallReplacesTheTextWhileTheFirstSlideOutStillRuns) {
  frames(1);
  seconds(2);  // the first caption rests at 384 until its slide-out at about 4 s
  // Changes the text at once but does not cancel the slide-out already due from the first call.
  controller->DisplayText("Lets Repair the Wire Connections");
  EXPECT_EQ(text(), "Lets Repair the Wire Connections");
  seconds(2.5f);  // 4.5 s: the first call's slide-out is half way
  // The wide bounds only show that the caption is between its two places, without fixing the exact
  // course of the slide.
  EXPECT_GT(y(), 400);
  EXPECT_LT(y(), 690);
  // 5.1 s after the start. Counted from the second call at 2 s, a slide-in and a full rest would
  // last until about 6 s.
  seconds(0.6f);
  EXPECT_FLOAT_EQ(y(), 700);  // out although the second caption's own rest is not over
  EXPECT_EQ(text(), "Lets Repair the Wire Connections");
}

TEST_F(Caption, StepDoneSlidesOutEarlyWhetherRestingOrStillSlidingIn) {
  frames(1);
  seconds(1.5f);  // resting
  controller->StepDone();
  EXPECT_EQ(text(), "");  // out of sight at once, before it has moved
  seconds(1.05f);
  EXPECT_FLOAT_EQ(y(), 700);

  controller->DisplayText("second");
  seconds(0.5f);  // half way in
  controller->StepDone();
  frames(1);
  const float turned = y();
  seconds(0.1f);  // it turns straight back
  EXPECT_GT(y(), turned);
  seconds(0.45f);  // and stays out when the slide-in's time is up
  EXPECT_GT(y(), 600);
  seconds(1.5f);  // out (the first caption's own slide-out, due at 4 s, has run too)
  EXPECT_FLOAT_EQ(y(), 700);

  controller->DisplayText("third");  // a later caption shows and rests its full 3 s again
  EXPECT_EQ(text(), "third");
  seconds(3.5f);
  EXPECT_FLOAT_EQ(y(), 384);
}

TEST(OptionHolder, OneInstanceMadeOnFirstUseWithEverythingCleared) {
  GameManager& first = GameManager::Instance();
  // Compares addresses: both calls must give the same object, not merely equal ones.
  EXPECT_EQ(&first, &GameManager::Instance());
  EXPECT_FALSE(first.check);
  EXPECT_EQ(first.i_is_getInt, 0);
  EXPECT_FALSE(first.b_tab_5);
  EXPECT_FALSE(first.b_gift_p_9);
  EXPECT_EQ(first.is_old_position, Vec3{});
  EXPECT_EQ(first.f_is_scaling, 0);
}

}  // namespace
}  // namespace fb::test
