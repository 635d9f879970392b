/*
 * Builds a DSLR level in code, so that each test starts from the same known scene. SetUp runs the
 * general bench first, then creates the controller's object and fills in the references the
 * controller holds. The object must exist before the filling, because the buttons made there send
 * their messages to it. Hints, the cover, the wire ends, the lens flange and the photo switch
 * start hidden or shut, as at the opening of the level. A test that begins at a later step has to
 * open what it needs, and adds its items and drop targets through the helpers.
 */
#pragma once
// A small DSLR bench built in code: the level controller with every object it names. Tests add
// the items and drop targets they need.
#include <string>

#include "levels/dslr/collision_handler.h"
#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::dslr;

struct DslrBench : LevelBench {
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("DSLR Manager");
    DSLRManager& m = managerObject->add<DSLRManager>();
    fillManager(m);
  }

  // Looks the component up on each call and dereferences it without a check, so it may be used
  // only after SetUp.
  DSLRManager& level() { return *managerObject->get<DSLRManager>(); }

  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  Drag_DSLR& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                  ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_DSLR>(name, at, type, working, mainObj, order);
  }
  CollisionHandler& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                         ObjectRef parent = {}) {
    return LevelBench::spot<CollisionHandler>(name, at, type, required, parent);
  }

 private:
  // Every object the controller names; the screws sit on the opened camera, which is lifted
  // by 2, so their world and local y differ.
  void fillManager(DSLRManager& m) {
    // A screw placed at world y 3 therefore has a local y of 1.
    m.CameraInside = thing("Camera Inside", {0, 2});
    // The screws stand at x = -6, -3.5, -1 and 1.5. The number each button sends is its own index
    // in Nuts, so the order of creation matters.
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
    // Both trays wait to the right of their working places, at about x = 6.7, so tests can tell an
    // arrived tray from a waiting one.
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
    // Tests read timesPlayed() from this component to count finished steps.
    m.EndParticle->add<ParticleEffect>();
  }
};

}  // namespace fb::test
