/*
 * Prepares a hand-built scene in which a DroneManager has its references filled before the first
 * frame runs. Setup goes base bench, manager object, component, then fields, in that order,
 * because the buttons made for the fields send their messages to the manager object. Tests then
 * reach the controller through level(), press buttons or send messages, let frames pass and read
 * the results back. The item and spot helpers fix the drone's own component types on the shared
 * bench's templates.
 */
#pragma once
// A small drone bench built in code: the level controller with every object it names. Tests add
// the items and drop targets they need.
#include <string>

#include "levels/drone/collision_drone.h"
#include "levels/drone/drag_drone.h"
#include "levels/drone/drone_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::drone;

struct DroneBench : LevelBench {
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Drone Manager");
    DroneManager& m = managerObject->add<DroneManager>();
    fillManager(m);
  }

  // Dereferences without a check, so it is usable only after SetUp and while the manager object
  // lives.
  DroneManager& level() { return *managerObject->get<DroneManager>(); }

  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  Drag_Drone& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                   ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_Drone>(name, at, type, working, mainObj, order);
  }
  CollisionDrone& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                       ObjectRef parent = {}) {
    return LevelBench::spot<CollisionDrone>(name, at, type, required, parent);
  }

 private:
  // Every object the controller names. The nuts sit on a plate lifted by 2, so their world and
  // local y differ; the flying view's first child holds three propellers.
  void fillManager(DroneManager& m) {
    m.greeeseParticle = thing("Grease");
    // Flat in x and y at the start, so the growth to full scale during greasing can be measured.
    m.greeeseParticle->setLocalScale({0, 0, 1});
    m.GreeseGun = thing("Grease Gun", {12, -3});
    m.inject = button("Injector", {12, -3}, "InjectionGreese", MyButton::kNoArgument, m.GreeseGun);
    m.injectArrow = thing("Injector Arrow");
    m.speakerUnit = thing("Speaker");
    m.speakerUnit->add<Animator>().setEnabled(false);
    m.cameraBack = closed("Back Cover", {0, -3});
    m.indicator = hidden("Ring Hint");
    m.ArrowIndicator = hidden("Arrow Hint");
    m.tray = thing("Parts Tray", {15, 0});
    m.newTray = thing("New Tray", {15, 3});
    m.buffer = thing("Buffer", {12, 2});
    m.switchFront = closed("Front Switch", {7, 4});
    m.brokenMoreTray = thing("More Parts Tray", {15, -3});
    m.newbrokenMoreTray = thing("More New Tray", {15, -4});
    m.camIndicator = hidden("Lens Ring");
    m.camArrow = hidden("Lens Arrow");
    m.smallArrow = hidden("Red Arrow");
    m.smallLeftArrow = hidden("Blue Arrow");
    m.newLens = pressable("New Lens", {14, 0});
    m.newLens->add<Drag_Drone>().itemType = ItemType::NewLens;
    m.newLensCOll = closed("Lens Mount", {0, -1});
    m.nextBtn = button("Next Button", {7, -2}, "Next");
    m.nextBtn->setActive(false);
    m.MainObj = thing("Drone");
    m.ButtonsObj = hidden("Buttons View");
    m.switchtoBtnsCOll = button("To Buttons", {-7, -4}, "SwitchToButtons");
    m.backObj = hidden("Flying View");
    // Must be created before the body: the tests find the propellers through the first child of
    // the flying view.
    ObjectRef propellers = thing("Propellers", {}, m.backObj);
    for (int i = 0; i < 3; ++i) thing("Propeller " + std::to_string(i + 1), {}, propellers);
    thing("Body", {}, m.backObj);
    m.switchtoBackCOll = button("To Flying", {-7, 4}, "SwitchToBack");
    // Starts closed; the fourth outside button is what opens it.
    m.switchtoBackCOll->get<Collider>()->setEnabled(false);
    ObjectRef plate = thing("Nut Plate", {0, 2});
    for (int i = 0; i < 4; ++i) {
      // Gives x = -6, -3.5, -1 and 1.5. The same i is each button's message argument and its index
      // in the lists.
      const float x = -6.0f + 2.5f * static_cast<float>(i);
      m.Nuts.push_back(button("Nut " + std::to_string(i + 1), {x, 3}, "NutMoved", i, plate));
      m.NewNuts.push_back(
          button("New Nut " + std::to_string(i + 1), {x, -4}, "NewNutMoved", i, plate));
      m.OutsideButtons.push_back(
          button("Outside " + std::to_string(i + 1), {x, 0}, "OutSidePressedButtons", i));
      // Left playing so that a test can see a press stop it.
      m.OutsideButtons.back()->add<ClipAnimation>().play();
      m.InsideButtons.push_back(hidden("Inside " + std::to_string(i + 1), {x, 0}));
    }
    m.EndParticle = particles("End Particle");
    m.speed = 7.5f;
  }
};

}  // namespace fb::test
