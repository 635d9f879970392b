/*
 * Builds a laptop level in code, without loading the scene, so that a test can start from any
 * step. SetUp creates the controller and fills its references with plain objects, buttons and
 * hidden views; tests then reach them through level() and add items and spots with the typed
 * helpers. Buttons send their message to the controller object, so a tap runs the same handler as
 * a direct sendMessage. Positions and starting states matter, because tests compare against them.
 */
#pragma once
// A small laptop bench built in code: the level controller with every object it names. Tests
// add the items and drop targets they need.
#include <string>

#include "levels/laptop/collision_laptop.h"
#include "levels/laptop/drag_laptop.h"
#include "levels/laptop/laptop_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::laptop;

struct LaptopBench : LevelBench {
  ObjectRef managerObject;

  // The base bench is set up first because the controller is created in its world. The references
  // are filled before a test runs its first frame, so they are in place when the controller
  // starts.
  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Laptop Manager");
    LAPTOPManager& m = managerObject->add<LAPTOPManager>();
    fillManager(m);
  }

  // Looks the component up on each call and dereferences it unchecked, so it is usable only once
  // SetUp has added the controller.
  LAPTOPManager& level() { return *managerObject->get<LAPTOPManager>(); }

  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  Drag_LAPTOP& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                    ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_LAPTOP>(name, at, type, working, mainObj, order);
  }
  CollisionLaptop& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                        ObjectRef parent = {}) {
    return LevelBench::spot<CollisionLaptop>(name, at, type, required, parent);
  }
  // Counts from the start of the test, so successive steps give running totals: 1 after opening
  // the laptop, 2 after turning it over.
  int taskCompletes() { return count("Task Complete"); }

 private:
  // Every object the controller names. The cover's screws sit on a holder lifted by 2, so their
  // world and local y differ.
  void fillManager(LAPTOPManager& m) {
    m.mainLaptop = button("Closed Laptop", {-6, 4}, "MainLaptop");
    m.KeyboardLaptop = hidden("Keyboard View");
    m.BatteryLId = hidden("Bottom View");
    // Starts 11 above its place; the front switch brings it down to local y 0.
    m.FrontCamera = thing("Front View", {0, 11});
    m.PhotoObj = hidden("Photo View");
    m.MainBg = thing("Background");
    // The one hint that starts shown, so that opening the laptop has something to hide. The hints
    // in the list below start hidden.
    m.indicator = thing("Ring Hint");
    for (ObjectRef* hint :
         {&m.LidIndicator, &m.ArrowIndicator, &m.camIndicator, &m.camArrow, &m.ssDArrow,
          &m.plateIndic, &m.injectArrow, &m.smallArrow, &m.smallLeftArrow})
      *hint = hidden("Hint");
    m.backColl = closed("Bottom Cover", {-0.23f, -2});
    m.tray = thing("Key Tray", {15.91f, 0});
    m.newTray = thing("New Parts Tray", {20.53f, 0});
    m.buffer = thing("Buffer", {14.46f, -3.68f});
    m.nailTray = thing("Screw Tray", {20.53f, 0});
    m.CameraInside = thing("Inside");
    m.newKeyColl = thing("New Keys");
    // The drag lock test expects the tray at exactly this x while locked, so change both together.
    m.brokenTray = thing("Broken Parts Tray", {15.55f, 0});
    m.rustRemover = thing("Rust Remover", {13.05f, 0});
    m.newSSD = thing("New Drive", {-12, 0});
    m.greaseGun = closed("Grease Gun", {12, -1.86f});
    m.newPlate = closed("New Plate", {-12, 1.67f});
    // The injection case of the drag lock test detects a move by comparing with this position, so
    // the two must stay equal.
    m.Inject = closed("Plunger", {8, -4});
    m.greeeseParticle = thing("Grease");
    // Flat in x and y, so the growth to full scale during greasing can be measured from 0.
    m.greeeseParticle->setLocalScale({0, 0, 1});
    m.newLens = thing("New Battery", {13, -0.2f});
    m.camera = thing("Photo Print", {0.3f, -8.6f});
    m.redEnd = closed("Red Plug", {-2, -4});
    m.blueEnd = closed("Blue Plug", {2, -4});
    m.newBack = closed("Wire Clip", {3, -3});
    m.switchFront = button("Front Switch", {7, 4}, "SwitchToFront");
    m.switchtolidabattery = button("Turn Over", {7, -4}, "BatteryLid");
    // Off at first, so a test that turns the laptop over has to enable the collider before it
    // taps.
    m.switchtolidabattery->get<Collider>()->setEnabled(false);
    m.fan = thing("Fan");
    m.fan->add<Animator>().setEnabled(false);
    m.SSD = closed("Old Drive", {-1, 2});
    m.SSD->add<Animator>().setEnabled(false);
    m.SSDcollider = closed("Drive Bin", {-7, 3});
    m.processorplate = closed("Old Plate", {1.34f, 0.41f});
    m.processorplate->add<Animator>().setEnabled(false);
    m.plateColl = closed("Plate Bin", {-7, -3});
    m.greese = closed("Grease Spot", {1.34f, 0.41f});
    m.newPLateColl = closed("Plate Spot", {1.34f, 0.41f});
    m.newLensCOll = closed("Battery Bay", {0.6f, 1.1f});
    m.cameraBtn = button("Shutter", {-7, -4}, "CameraButton");
    m.nextBtn = button("Next Button", {7, -2}, "Next");
    m.nextBtn->setActive(false);
    const ObjectRef screws = thing("Cover Screws", {0, 2});
    for (int i = 0; i < 6; ++i) {
      // The argument i must equal the screw's index in Nuts, because NutMoved receives it to find
      // the screw. The x positions run from -6 in steps of 2.4 to 6. With world y 3 on a holder at
      // 2, the local y is 1.
      m.Nuts.push_back(button("Screw " + std::to_string(i + 1),
                              {-6.0f + 2.4f * static_cast<float>(i), 3}, "NutMoved", i, screws));
      m.Nuts.back()->add<Animator>().setEnabled(false);
    }
    m.EndParticle = particles("End Particle");
    m.cameraBack = thing("Webcam");
    m.solderingGun = thing("Soldering Iron");
    m.rust = thing("Rust Spots");
    m.TakePhotoSwitch = thing("Photo Switch");
    m.ball = thing("Ball");
    m.footballImage = thing("Ball Photo");
  }
};

}  // namespace fb::test
