/*
 * Checks which object receives the press, drag and release of a simulated pointer. Each pointerAt
 * call sets the input and runs one frame, and the probes write what they hear into one shared list
 * in the order it happens. pointerEvents then picks out the pointer entries for comparison.
 */
#include <gtest/gtest.h>

#include "tests/engine/probe.h"

namespace fb::test {
namespace {

struct PointerFixture : ::testing::Test {
  World w;
  std::vector<std::string> events;
  void SetUp() override {
    w.project().layers = {"Background", "Default", "Items"};
    w.camera().viewport = {0, 0, 1700, 960};
  }
  // Passing false for pointer makes the probe report that it does not handle the pointer, while
  // the object keeps its collider.
  ObjectRef item(const char* name, Vec2 at, const char* layer, int order, bool pointer = true) {
    ObjectRef o = w.create(name);
    o->setWorldPosition({at.x, at.y, 0});
    auto& s = o->add<Sprite>();
    s.layer = layer;
    s.order = order;
    s.size = {1, 1};
    o->add<Collider>();
    auto& p = o->add<Probe>();
    p.events = &events;
    p.pointer = pointer;
    return o;
  }
  void pointerAt(Vec2 worldPoint, bool down) {
    w.input().pointer = w.camera().worldToScreen(worldPoint);
    w.input().pointerDown = down;
    w.frame(1.0f / 60);
  }
  // Probes also record start, enable and trigger events in the same list, so these are filtered
  // out by the text after the object's name.
  std::vector<std::string> pointerEvents() {
    std::vector<std::string> out;
    for (auto& e : events)
      if (e.find(":press") != std::string::npos || e.find(":drag") != std::string::npos ||
          e.find(":release") != std::string::npos)
        out.push_back(e);
    return out;
  }
};

TEST_F(PointerFixture, TopmostByLayerThenOrderWins) {
  item("Low", {0, 0}, "Items", 1);
  item("High", {0, 0}, "Items", 5);
  // Order 99 does not help here: the layer is compared first, and order decides only between Low
  // and High on the same layer.
  item("BackLayerHighOrder", {0, 0}, "Background", 99);
  pointerAt({0, 0}, true);
  pointerAt({0, 0}, false);
  EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"High:press", "High:release"}));
}

TEST_F(PointerFixture, ReleaseReachesThePressedObjectWherever) {
  item("A", {0, 0}, "Items", 1);
  item("B", {3, 0}, "Items", 1);
  pointerAt({0, 0}, true);
  pointerAt({1.5f, 0}, true);
  pointerAt({3, 0}, true);
  pointerAt({3, 0}, false);
  // The press frame gives no drag, the two held moves give one each, and the release frame gives
  // only a release. B hears nothing although the pointer ends over it.
  EXPECT_EQ(pointerEvents(),
            (std::vector<std::string>{"A:press", "A:drag", "A:drag", "A:release"}));
}

TEST_F(PointerFixture, DisabledColliderAndNonPointerTriggersAreIgnored) {
  item("Below", {0, 0}, "Items", 1);
  ObjectRef off = item("Off", {0, 0}, "Items", 9);
  off->get<Collider>()->setEnabled(false);
  // Area has the highest order, yet the press passes through it because it is a trigger whose
  // script does not take the pointer.
  ObjectRef area = item("Area", {0, 0}, "Items", 10, /*pointer=*/false);
  area->get<Collider>()->isTrigger = true;
  pointerAt({0, 0}, true);
  pointerAt({0, 0}, false);
  EXPECT_EQ(pointerEvents(), (std::vector<std::string>{"Below:press", "Below:release"}));
}

TEST_F(PointerFixture, UIButtonsComeBeforeTheWorld) {
  item("World", {0, 0}, "Items", 1);
  ObjectRef canvas = w.create("Canvas");
  canvas->add<Canvas>();
  ObjectRef receiver = w.create("Receiver");
  // This probe gets no events list, so an entry in pointerEvents could come only from the World
  // item.
  auto& probe = receiver->add<Probe>();
  ObjectRef button = w.create("Button", canvas);
  button->add<Sprite>().size = {200, 200};
  auto& b = button->add<UIButton>();
  b.target = receiver;
  b.method = "HitWith";
  b.argument = 2;
  pointerAt({0, 0}, true);
  pointerAt({0, 0}, false);
  // HitWith adds its argument, so a total of 2 means the click arrived exactly once with the value
  // 2.
  EXPECT_EQ(probe.hits, 2);
  EXPECT_TRUE(pointerEvents().empty());
  // Not interactable: it still covers the world, but clicks do nothing.
  b.interactable = false;
  pointerAt({0, 0}, true);
  pointerAt({0, 0}, false);
  EXPECT_EQ(probe.hits, 2);
  EXPECT_TRUE(pointerEvents().empty());
}

TEST_F(PointerFixture, ClickNeedsTheReleaseOverTheButton) {
  ObjectRef canvas = w.create("Canvas");
  canvas->add<Canvas>();
  ObjectRef receiver = w.create("Receiver");
  auto& probe = receiver->add<Probe>();
  ObjectRef button = w.create("Button", canvas);
  button->add<Sprite>().size = {100, 100};
  auto& b = button->add<UIButton>();
  b.target = receiver;
  b.method = "Hit";
  pointerAt({0, 0}, true);
  // The press lands on the button but the release is away from it, so the method is not called.
  pointerAt({4, 4}, false);
  EXPECT_EQ(probe.hits, 0);
}

}  // namespace
}  // namespace fb::test
