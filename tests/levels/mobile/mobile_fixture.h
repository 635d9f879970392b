/*
 * Builds the mobile level's scene in code, so that the tests can drive the controller without a
 * scene file. SetUp creates the controller and fills in the objects it names, before a test runs
 * its first frame. A test then adds items and drop targets, moves the pointer or sends a message,
 * and reads the results from the controller's objects. Colliders and views start in the state of
 * the level's first step, so a test of a later step must open what it needs itself.
 */
#pragma once
// A small mobile bench built in code: the level controller with every object it names. Tests add
// the items and drop targets they need.
#include <string>

#include "levels/mobile/collision_mobile.h"
#include "levels/mobile/drag_mobile.h"
#include "levels/mobile/mobile_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::mobile;

struct MobileBench : LevelBench {
  // Buttons send their messages to this object, and tests may send to it directly.
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Mobile Manager");
    MOBILEManager& m = managerObject->add<MOBILEManager>();
    fillManager(m);
  }

  MOBILEManager& level() { return *managerObject->get<MOBILEManager>(); }

  // A sprite button that sends `method` to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   ObjectRef parent = {}) {
    // The handler is found by its name as text, so the string must match the controller's spelling
    // exactly.
    return LevelBench::button(name, at, managerObject, method, MyButton::kNoArgument, parent);
  }
  Drag_Mobile& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                    ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_Mobile>(name, at, type, working, mainObj, order);
  }
  CollisionMobile& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                        ObjectRef parent = {}) {
    return LevelBench::spot<CollisionMobile>(name, at, type, required, parent);
  }

 private:
  // Every object the controller names, laid out as the scene lays them: the inside of the phone
  // sits lower than the world origin, so local and world positions of its children differ.
  void fillManager(MOBILEManager& m) {
    m.indicator = hidden("Ring Hint", {-2.7f, 0.6f});
    m.ArrowIndicator = hidden("Bin Arrow", {-6, 0});
    m.MainBelts = thing("Front View");
    const char* films[] = {"Old Film", "Old Film Quarter", "Old Film Half"};
    // Each name pairs with the film at the same index. The uneven spelling is the one the handlers
    // answer to.
    const char* peels[] = {"FullProtector", "FirstQuarterProtector", "HAlfProtector"};
    for (int i = 0; i < 3; ++i) {
      ObjectRef film = button(films[i], {0, -0.7f}, peels[i], m.MainBelts);
      // Only the first film can be seen and pressed; each peel brings up the next one.
      if (i > 0) {
        film->setActive(false);
        film->get<Collider>()->setEnabled(false);
      }
      m.Protectors.push_back(film);
    }
    m.smallLeftArrow = thing("Peel Arrow", {3, 2.5f}, m.MainBelts);
    m.newProtector = pressable("New Film", {12, -3.33f}, m.MainBelts);
    // As a child of the new film, the tab travels with it, 1 to the right and 2.33 above.
    m.newFirsstColl = closed("First Tab", {13, -1}, m.newProtector);
    m.newFirsstColl->add<MyButton>().targetObject = managerObject;
    m.newFirsstColl->get<MyButton>()->methodName = "NewFirstProtector";
    m.newProtectorCollidee = closed("Screen Place", {0, -0.68f}, m.MainBelts);
    // The first entry is the same object as newProtector, so hiding one hides the other.
    m.NewProtectors.push_back(m.newProtector);
    m.NewProtectors.push_back(button("New Film Half", {0, -0.68f}, "New2", m.MainBelts));
    m.NewProtectors[1]->setActive(false);
    m.NewProtectors.push_back(hidden("New Film On", {0, -0.68f}, m.MainBelts));
    m.smallArrowRight = hidden("Screen Arrow", {3, 0.4f}, m.MainBelts);
    m.SwitchColl = button("Suction Cup", {-2.7f, 0.6f}, "SwitchToDisplay", m.MainBelts);
    m.SwitchColl->get<Collider>()->setEnabled(false);

    m.DisplayRemove = thing("Display Removal View");
    // This offset separates local from world positions: the old battery at world (-2.73, 0.6) is
    // at local (-1.93, 0.8).
    ObjectRef phone = thing("Opened Phone", {-0.8f, -0.2f}, m.DisplayRemove);
    m.tray = thing("Parts Tray", {16.74f, -0.45f}, m.DisplayRemove);
    m.newtray = thing("New Parts Tray", {16.74f, -0.45f}, m.DisplayRemove);
    m.battery = closed("Old Battery", {-2.73f, 0.6f}, phone);
    m.battery->add<Animator>().setEnabled(false);
    m.batterColl = closed("Battery Bin", {-7.6f, -1.6f}, m.DisplayRemove);
    m.newBattery = thing("New Battery", {12.5f, 3.66f}, phone);
    m.backSide = thing("Back Side", {-0.8f, -10.2f}, phone);
    // The bump rides 10 below its final height. When the back side closes, it rises from y = -9.4
    // to 0.6, under the ring hint.
    m.SwitchPhoto = button("Camera Bump", {-2.73f, -9.4f}, "SwitchToPhoto", m.backSide);
    m.SwitchPhoto->get<Collider>()->setEnabled(false);
    m.DisplayRemove->setActive(false);

    m.TakePhoto = hidden("Photo View");
    m.mobile = thing("Photo Phone", {0, -12}, m.TakePhoto);
    m.cameraBtn = button("Shutter Button", {6.6f, -3.1f}, "CameraButton", m.TakePhoto);
    // It has no parent, so it does not depend on the photo view being shown.
    m.nextBtn = button("Next Button", {6.6f, -3.4f}, "Next");
    m.nextBtn->setActive(false);
    m.EndParticle = particles("End Particle");
  }
};

}  // namespace fb::test
