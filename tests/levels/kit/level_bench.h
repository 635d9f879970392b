#pragma once
// A small level bench built in code, shared by every level's behaviour tests: a world with the
// scene indices, a sound service that knows the levels' sounds, helpers to make objects, items,
// spots and buttons, and to move the pointer and step game time. A level's fixture derives from
// it, adds its controller and fills it with the objects it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/drop_target.h"
#include "core/register.h"
#include "shell/my_button.h"
#include "shell/register.h"
#include "shell/text_controller.h"

namespace fb::test {

struct LevelBench : ::testing::Test {
  World w;
  ObjectRef caption;

  // The sounds every level plays; a level's fixture may pass more to makeSoundService().
  static constexpr std::initializer_list<const char*> kLevelSounds = {
      "Nails Swipe", "Task Complete", "Back Swipe", "AnyThing Place", "Hold Releasing"};

  void SetUp() override {
    resetCoreState();
    resetShellState();
    w.project().layers = {"Background", "Default", "Items"};
    w.project().scenes = {"menu",   "loading", "selection", "dslr", "watch",
                          "mobile", "laptop",  "console",   "head", "drone"};
    w.setSceneBuilder([](World&, int) { return true; });
    w.camera().aspect = 1.5f;  // the level's own start-up sets the real one
    makeSoundService(kLevelSounds);
    caption = w.create("Caption");
    caption->add<Text>();
    caption->add<TextController>();
  }
  void TearDown() override {
    resetCoreState();
    resetShellState();
  }

  // --- Objects
  ObjectRef thing(const std::string& name, Vec2 at = {}, ObjectRef parent = {}) {
    ObjectRef o = w.create(name, parent);
    o->setWorldPosition({at.x, at.y, 0});
    return o;
  }
  ObjectRef hidden(const std::string& name, Vec2 at = {}, ObjectRef parent = {}) {
    ObjectRef o = thing(name, at, parent);
    o->setActive(false);
    return o;
  }
  ObjectRef pressable(const std::string& name, Vec2 at, ObjectRef parent = {}) {
    ObjectRef o = thing(name, at, parent);
    auto& s = o->add<Sprite>();
    s.size = {1, 1};
    s.layer = "Items";
    o->add<Collider>().size = {1, 1};
    return o;
  }
  // A pressable whose collider is off until a step opens it.
  ObjectRef closed(const std::string& name, Vec2 at, ObjectRef parent = {}) {
    ObjectRef o = pressable(name, at, parent);
    o->get<Collider>()->setEnabled(false);
    return o;
  }
  // A sprite button that sends `method` (with `argument` unless -1) to `target`.
  ObjectRef button(const std::string& name, Vec2 at, ObjectRef target, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    ObjectRef o = pressable(name, at, parent);
    auto& b = o->add<MyButton>();
    b.targetObject = target;
    b.methodName = method;
    b.parameterInt = argument;
    return o;
  }
  // A draggable item of the level's class.
  template <class Item>
  Item& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
             ObjectRef mainObj = {}, int order = 10) {
    ObjectRef o = pressable(name, at);
    o->get<Sprite>()->order = order;
    auto& d = o->add<Item>();
    d.itemType = type;
    d.itemWorking = working;
    d.myMainObj = mainObj;
    return d;
  }
  // A drop target of the level's class.
  template <class Target>
  Target& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
               ObjectRef parent = {}) {
    ObjectRef o = pressable(name, at, parent);
    o->get<Sprite>()->order = 7;
    o->add<Animator>();
    auto& t = o->add<Target>();
    t.itemType = type;
    t.requiredNoOfTask = required;
    return t;
  }
  ObjectRef particles(const std::string& name) {
    ObjectRef o = thing(name);
    o->add<ParticleEffect>();
    return o;
  }
  static bool colliderOn(ObjectRef o) {
    const Collider* c = o->get<Collider>();
    return c && c->enabled();
  }

  // --- Time and pointer
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.frame(1.0f / 60);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
  void pointer(Vec2 at, bool down) {
    w.input().pointer = w.camera().worldToScreen(at);
    w.input().pointerDown = down;
    w.frame(1.0f / 60);
  }
  void tap(Vec2 at) {
    pointer(at, true);
    pointer(at, false);
  }
  void tap(ObjectRef o) { tap(o->worldPosition().xy()); }
  // Press at `from` and glide to `to`, still holding.
  void pressAndGlide(Vec2 from, Vec2 to, int steps = 8) {
    pointer(from, true);
    for (int i = 1; i <= steps; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(steps);
      pointer({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}, true);
    }
  }
  // Presses the item and holds the pointer on the target, following it, until the target takes
  // the item; then lets go there. Whether it was taken.
  bool dragOnto(ObjectRef itemObject, ObjectRef target, int maxFrames = 60) {
    pointer(itemObject->worldPosition().xy(), true);
    for (int i = 0; i < maxFrames && itemObject->get<DraggableItem>(); ++i)
      pointer(target->worldPosition().xy(), true);
    const bool taken = itemObject->get<DraggableItem>() == nullptr;
    pointer(target->worldPosition().xy(), false);
    return taken;
  }

  // --- What happened
  std::vector<std::string> sounds() { return w.log().lines(LogKind::Sound); }
  int count(const std::string& sound) {
    const auto all = sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), sound));
  }
  // Game time of the first entry of this kind and text, or -1.
  double timeOf(LogKind kind, const std::string& text) {
    for (const LogEntry& e : w.log().entries())
      if (e.kind == kind && e.text == text) return e.time;
    return -1;
  }

  // The sound service, as the menu makes it: the two music tracks and the named effects.
  void makeSoundService(std::initializer_list<const char*> effects) {
    World::BuildScope scope(w);
    ObjectRef o = w.create("Sound Service");
    auto& audio = o->add<AudioManager>();
    audio.sounds.push_back({"Menu Music", "music/menu", 1, true, false, {}});
    audio.sounds.push_back({"Level Music", "music/level", 1, true, false, {}});
    for (const char* name : effects)
      audio.sounds.push_back({name, "sfx/blip", 1, false, false, {}});
    for (const char* id : {"music/menu", "music/level", "sfx/blip"}) {
      if (w.audioLibrary().find(id)) continue;
      AudioClip clip;
      clip.id = id;
      clip.samples.assign(2205, 0);
      clip.sampleRate = 22050;
      w.audioLibrary().add(clip);
    }
    w.activateNew(o);
  }
  // Adds effects to the running sound service (a level with sounds of its own).
  void addSounds(std::initializer_list<const char*> effects) {
    for (AudioManager* audio : w.findObjectsOfType<AudioManager>())
      for (const char* name : effects)
        audio->sounds.push_back({name, "sfx/blip", 1, false, false, {}});
  }
};

}  // namespace fb::test
