/*
 * Builds a bare world in code so that a test can press, drag and drop items through whole frames.
 * The working value of an item picks the branch a target runs on enter or stay, and the item and
 * target scripts are tied to the one manager type that holds the tray, the group and the
 * completion count. Set-up must come before the make functions and controller(), since it names
 * the layers and creates that manager.
 */
#pragma once
// A tiny level for the core tests: a controller, an item class and a drop-target class whose
// reactions are the framework's building blocks, built in code on a bare world.
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "core/drag_lock.h"
#include "core/drop_target.h"
#include "core/register.h"

namespace fb::test {

class FixtureManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "FixtureManager";
  std::vector<ObjectRef> group;
  ObjectRef tray;
  int completions = 0;
};

class FixtureItem : public DraggableFor<FixtureManager> {
 public:
  int presses = 0, releases = 0;

 protected:
  void pressReactions() override {
    // The count rises for every press, but the target is revealed only for a broken part with a
    // main object. makeItem does not assign myMainObj, so a test that wants the reveal sets it
    // itself.
    ++presses;
    if (itemType == ItemType::brokenParts && myMainObj) revealTarget();
  }
  void releaseReactions() override {
    ++releases;
    if (itemType == ItemType::brokenParts && myMainObj) concealTarget();
  }
};

class FixtureTarget : public DropTargetFor<FixtureManager, FixtureItem> {
 public:
  float fadeStep = 0.2f;
  int fadeCompletions = 0;
  int stays = 0;

 protected:
  void enterReactions(DraggableItem& item) override {
    switch (item.itemWorking) {
      case ItemWorking::BrokenTrayParts: {  // guarded placement into a group
        // The guard comes before any change, so a refused item keeps its layer, stays out of the
        // group and triggers no completion check.
        if (!ownTargetGuard(item)) return;
        ChangeLayer(spriteOf(item), 1);
        putIntoTray(item, controller()->tray, controller()->group);
        completionCheck([this] { ++controller()->completions; });
        break;
      }
      case ItemWorking::NewPartsColl:  // guarded placement onto a spot, kept by the tray
        if (!ownTargetGuard(item)) return;
        putOntoSpot(item, controller()->tray, controller()->group);
        break;
      case ItemWorking::RedColl:  // only closes itself and disables the item's collider
        closeThisTarget();
        item.object().get<Collider>()->setEnabled(false);
        break;
      default:
        break;
    }
  }
  void stayReactions(GameObject&, DraggableItem* item) override {
    // Counted before the filter, so stays also includes calls with no item or with an item of
    // another working value.
    ++stays;
    if (!item || item->itemWorking != ItemWorking::BufferGrunch) return;
    fadeOut(
        *item, fadeStep, [this] { ++completedTask; },
        [this, item] {
          ++fadeCompletions;
          lockItemColliderKept(*item);
        });
  }
};

struct LevelFixture : ::testing::Test {
  World w;
  ObjectRef manager;
  void SetUp() override {
    // This state is not held by the fixture's world, so it is cleared both here and in TearDown to
    // keep one test from leaking into the next.
    resetCoreState();
    w.project().layers = {"Background", "Default", "Items"};
    w.camera().viewport = {0, 0, 1700, 960};
    manager = w.create("Manager");
    manager->add<FixtureManager>().tray = w.create("Tray");
  }
  void TearDown() override { resetCoreState(); }
  FixtureManager& controller() { return *manager->get<FixtureManager>(); }

  ObjectRef makeItem(const char* name, Vec2 at, ItemType type, ItemWorking working, int order = 3) {
    ObjectRef o = w.create(name);
    o->setWorldPosition({at.x, at.y, 0});
    auto& s = o->add<Sprite>();
    s.size = {1, 1};
    s.order = order;
    s.layer = "Items";
    o->add<Collider>().size = {1, 1};
    auto& item = o->add<FixtureItem>();
    item.itemType = type;
    item.itemWorking = working;
    return o;
  }
  ObjectRef makeChild(ObjectRef parent, int order) {
    ObjectRef c = w.create("Child", parent);
    c->add<Sprite>().order = order;
    return c;
  }
  ObjectRef makeTarget(const char* name, Vec2 at, ItemType type, int required = 1) {
    ObjectRef o = w.create(name);
    o->setWorldPosition({at.x, at.y, 0});
    o->add<Sprite>().size = {1, 1};
    o->get<Sprite>()->order = 7;
    o->add<Collider>().size = {1, 1};
    auto& t = o->add<FixtureTarget>();
    t.itemType = type;
    t.requiredNoOfTask = required;
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0f / 60);
  }
  // Adding a half before the cast rounds to the nearest frame: 0.33 s gives 19.8, then 20.3, so 20
  // frames run instead of 19.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  void pointer(Vec2 at, bool down) {
    w.input().pointer = w.camera().worldToScreen(at);
    w.input().pointerDown = down;
    w.frame(1.0f / 60);
  }
  // Press at `from`, glide to `to` over `steps` frames, hold, optionally release.
  void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
    pointer(from, true);
    // Starts at 1 because the press frame already stood at `from`, and the last k is exactly 1, so
    // the glide ends on `to`. The defaults take 12 frames: one press, ten moves and one release.
    // With zero steps the loop is skipped and nothing is divided by zero.
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      pointer({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, true);
    }
    if (release) pointer(to, false);
  }
};

}  // namespace fb::test
