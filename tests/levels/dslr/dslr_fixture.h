#pragma once
// A small DSLR bench built in code: the level controller with every object it names, a sound
// service that knows the level's sounds, and helpers to make items and spots and to move the
// pointer. Tests add the items and drop targets they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/audio_manager.h"
#include "core/register.h"
#include "levels/dslr/collision_handler.h"
#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"
#include "shell/my_button.h"
#include "shell/register.h"
#include "shell/text_controller.h"

namespace fb::test {

struct DslrBench : ::testing::Test {
  World w;
  ObjectRef managerObject;
  ObjectRef caption;

  void SetUp() override {
    resetCoreState();
    resetShellState();
    w.project().layers = {"Background", "Default", "Items"};
    w.project().scenes = {"menu",   "loading", "selection", "dslr", "watch",
                          "mobile", "laptop",  "console",   "head", "drone"};
    w.setSceneBuilder([](World&, int) { return true; });
    w.camera().aspect = 1.5f;  // the level's own start-up sets the real one
    makeSoundService();
    managerObject = w.create("DSLR Manager");
    DSLRManager& m = managerObject->add<DSLRManager>();
    fillManager(m);
    caption = w.create("Caption");
    caption->add<Text>();
    caption->add<TextController>();
  }
  void TearDown() override {
    resetCoreState();
    resetShellState();
  }

  DSLRManager& level() { return *managerObject->get<DSLRManager>(); }

  // --- Objects
  ObjectRef thing(const std::string& name, Vec2 at = {}, ObjectRef parent = {}) {
    ObjectRef o = w.create(name, parent);
    o->setWorldPosition({at.x, at.y, 0});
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
  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    ObjectRef o = pressable(name, at, parent);
    auto& b = o->add<MyButton>();
    b.targetObject = managerObject;
    b.methodName = method;
    b.parameterInt = argument;
    return o;
  }
  Drag_DSLR& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                  ObjectRef mainObj = {}, int order = 10) {
    ObjectRef o = pressable(name, at);
    o->get<Sprite>()->order = order;
    auto& d = o->add<Drag_DSLR>();
    d.itemType = type;
    d.itemWorking = working;
    d.myMainObj = mainObj;
    return d;
  }
  CollisionHandler& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                         ObjectRef parent = {}) {
    ObjectRef o = pressable(name, at, parent);
    o->get<Sprite>()->order = 7;
    o->add<Animator>();
    auto& t = o->add<CollisionHandler>();
    t.itemType = type;
    t.requiredNoOfTask = required;
    return t;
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
    for (int i = 0; i < maxFrames && itemObject->get<Drag_DSLR>(); ++i)
      pointer(target->worldPosition().xy(), true);
    const bool taken = itemObject->get<Drag_DSLR>() == nullptr;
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

 private:
  void makeSoundService() {
    World::BuildScope scope(w);
    ObjectRef o = w.create("Sound Service");
    auto& audio = o->add<AudioManager>();
    audio.sounds.push_back({"Menu Music", "music/menu", 1, true, false, {}});
    audio.sounds.push_back({"Level Music", "music/level", 1, true, false, {}});
    for (const char* name :
         {"Nails Swipe", "Task Complete", "Back Swipe", "AnyThing Place", "Hold Releasing"})
      audio.sounds.push_back({name, "sfx/blip", 1, false, false, {}});
    for (const char* id : {"music/menu", "music/level", "sfx/blip"}) {
      AudioClip clip;
      clip.id = id;
      clip.samples.assign(2205, 0);
      clip.sampleRate = 22050;
      w.audioLibrary().add(clip);
    }
    w.activateNew(o);
  }

  // Every object the controller names; the screws sit on the opened camera, which is lifted
  // by 2, so their world and local y differ.
  void fillManager(DSLRManager& m) {
    m.CameraInside = thing("Camera Inside", {0, 2});
    for (int i = 0; i < 4; ++i)
      m.Nuts.push_back(button("Screw " + std::to_string(i + 1),
                              {-6.0f + 2.5f * static_cast<float>(i), 3}, "NutMoved", i,
                              m.CameraInside));
    m.cameraBack = pressable("Back Cover", {0, -3});
    m.cameraBack->get<Collider>()->setEnabled(false);
    m.indicator = thing("Cover Hint");
    m.indicator->setActive(false);
    m.ArrowIndicator = thing("Cover Arrow");
    m.ArrowIndicator->setActive(false);
    m.tray = thing("Parts Tray", {15, 0});
    m.newTray = thing("New Parts Tray", {20, 0});
    m.redEnd = pressable("Red End", {-2, -4});
    m.redEnd->get<Collider>()->setEnabled(false);
    m.blueEnd = pressable("Blue End", {2, -4});
    m.blueEnd->get<Collider>()->setEnabled(false);
    m.solderingGun = thing("Soldering Gun", {12, 0});
    m.newBack = thing("New Back", {0, 12});
    m.buffer = thing("Buffer", {12, 2});
    m.nailTray = thing("Screw Tray", {20, -2});
    m.FrontCamera = thing("Front Camera", {0, 11});
    m.switchFront = button("Front Switch", {7, 4}, "SwitchToFront");
    m.SettingBtn = thing("Settings Button");
    m.camIndicator = thing("Lens Hint");
    m.camIndicator->setActive(false);
    m.camArrow = thing("Lens Arrow");
    m.camArrow->setActive(false);
    m.smallArrow = thing("Red Arrow");
    m.smallArrow->setActive(false);
    m.smallLeftArrow = thing("Blue Arrow");
    m.smallLeftArrow->setActive(false);
    m.newLens = thing("New Lens", {14, 0});
    m.newLensCOll = pressable("Lens Flange", {0, -1});
    m.newLensCOll->get<Collider>()->setEnabled(false);
    m.TakePhotoSwitch = button("Photo Switch", {7, -4}, "SwitchToTakePhoto");
    m.TakePhotoSwitch->get<Collider>()->setEnabled(false);
    m.PhotoObj = thing("Photo View");
    m.PhotoObj->setActive(false);
    m.MainBg = thing("Background");
    m.camera = thing("Photo Print", {-3, -2});
    m.cameraBtn = button("Shutter Button", {-7, -4}, "CameraButton");
    m.nextBtn = button("Next Button", {7, -2}, "Next");
    m.nextBtn->setActive(false);
    m.EndParticle = thing("End Particle");
    m.EndParticle->add<ParticleEffect>();
  }
};

}  // namespace fb::test
