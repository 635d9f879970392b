#pragma once
// Small script classes for the simulator's fixture scenes: a thing to tap, a mover, draggable
// items, drop slots and dirt spots that fade under a held buffer.
#include <array>
#include <string_view>
#include <vector>

#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb::sim::test {

enum class FixtureKind : int32_t { Part, Buffer };
inline constexpr std::array<std::string_view, 2> kFixtureKinds{"Part", "Buffer"};

// Scene 0: says when it starts, so tests see that the boot ran the menu first, and asks for
// adverts as the real menu does.
class FixtureMenu : public Behaviour {
 public:
  void start() override;
};

// The level's hub: object references for reference tests, a UI method, and the drop-target
// facts the simulator needs for deliver and rub.
class FixtureBench : public Behaviour {
 public:
  ObjectRef tray;
  std::vector<ObjectRef> parts;
  Ref<ParticleEffect> sparks;
  int32_t taps = 0;

  void awake() override;
  void update() override;  // logs the back key
  void Reset();
  void reflect(Reflect& r) override;
};

// Logs presses and releases and counts taps in the store.
class FixtureTap : public Behaviour {
 public:
  bool handlesPointer() const override { return true; }
  void onPress() override;
  void onRelease() override;
};

// Asks the application to quit when pressed.
class FixtureQuit : public Behaviour {
 public:
  bool handlesPointer() const override { return true; }
  void onPress() override;
};

// Moves 3 units right over 1 s when pressed.
class FixtureMover : public Behaviour {
 public:
  bool handlesPointer() const override { return true; }
  void onPress() override;
};

// Follows the pointer while held; a press slides `slideIn`, where set, to (0, -2) in 1 s.
class FixtureDrag : public Behaviour {
 public:
  FixtureKind itemType = FixtureKind::Part;
  ObjectRef myMainObj;
  ObjectRef slideIn;

  bool handlesPointer() const override { return true; }
  void onPress() override;
  void onDrag() override;
  void onRelease() override;
  void reflect(Reflect& r) override;

 private:
  Vec2 grab_;
};

// Takes one matching item that touches it: the item's drag script is removed and it glides in.
class FixtureSlot : public Behaviour {
 public:
  FixtureKind itemType = FixtureKind::Part;
  bool open = true;
  bool handlesTriggers() const override { return true; }
  void onTriggerEnter(Collider& other) override;
  void reflect(Reflect& r) override;
};

// Fades by a quarter per physics step while the buffer stays on it; closes when clean.
class FixtureSpot : public Behaviour {
 public:
  bool open = true;
  bool handlesTriggers() const override { return true; }
  void onTriggerStay(Collider& other) override;
};

void registerFixtureScripts(ScriptRegistry& registry);

}  // namespace fb::sim::test
