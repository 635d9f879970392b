/*
 * Puts the level controller into a bench world and points its fields at simple objects made with
 * the LevelBench helpers. Set-up runs before each test and passes no frame once the controller is
 * added, so a test can still add parts, lists and components before its first frame. Much of what
 * the level opens step by step starts closed, hidden or inactive, so a test that begins midway has
 * to open by hand what earlier steps of the repair would have opened.
 */
#pragma once
// A small game console bench built in code: the level controller with every object it names.
// Tests add the items and drop targets they need.
#include <cmath>
#include <memory>
#include <string>

#include "levels/console/collision_game_console.h"
#include "levels/console/drag_game_console.h"
#include "levels/console/game_console_manager.h"
#include "platform/animation.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::console;

struct ConsoleBench : LevelBench {
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Game Console Manager");
    GameConsoleManager& m = managerObject->add<GameConsoleManager>();
    fillManager(m);
  }

  GameConsoleManager& level() { return *managerObject->get<GameConsoleManager>(); }

  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  Drag_GameConsole& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                         ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_GameConsole>(name, at, type, working, mainObj, order);
  }
  CollisionGameConsole& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                             ObjectRef parent = {}) {
    return LevelBench::spot<CollisionGameConsole>(name, at, type, required, parent);
  }
  // A clip animation that really plays (a looping wobble), on `o`.
  ClipAnimation& wobbling(ObjectRef o) {
    // The clip is registered once per world under its id and shared by later calls. This helper
    // only attaches it: the caller must call play(), as is done for the outside buttons, or leave
    // starting it to the level's own code.
    if (!w.animations().count("wobble")) {
      auto wobble = std::make_shared<AnimationClip>();
      wobble->id = "wobble";
      w.animations()["wobble"] = wobble;
    }
    auto& clip = o->add<ClipAnimation>();
    clip.clip = "wobble";
    return clip;
  }
  // Compares each axis on its own with a strict limit: 3 and 3.00005 are near, 3 and 3.0002 are
  // not.
  static bool near(Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f &&
           std::abs(a.z - b.z) < 1e-4f;
  }
  void send(const std::string& method, int32_t argument = MyButton::kNoArgument) {
    // The sentinel picks the message without an argument, so its own value can never be sent as
    // one.
    if (argument == MyButton::kNoArgument)
      w.sendMessage(managerObject, method);
    else
      w.sendMessage(managerObject, method, argument);
  }

 private:
  // Only the collider is turned off; the object stays active, so enabling the collider is all it
  // takes to make the button pressable.
  ObjectRef closedButton(const std::string& name, Vec2 at, const std::string& method) {
    ObjectRef o = button(name, at, method);
    o->get<Collider>()->setEnabled(false);
    return o;
  }
  // Every object the controller names. The screws sit on parents lifted by 2, so their world
  // and local y differ.
  void fillManager(GameConsoleManager& m) {
    // The list holds the addresses of the fields, so each assignment sets a field of the
    // controller to a hidden object of its own.
    for (ObjectRef* hint :
         {&m.indicator, &m.ArrowIndicator, &m.camIndicator, &m.camArrow, &m.smallArrowRight,
          &m.smallArrow, &m.smallLeftArrow, &m.upperWireArrow})
      *hint = hidden("Hint");
    // The part trays start at the x where the tests also expect them after they have left, 15.55
    // or 20.53; the screw tray starts at 6 and only has to leave.
    m.tray = thing("Parts Tray", {15.55f, 0});
    m.newTray = thing("New Parts Tray", {20.53f, 0});
    m.nailTray = thing("Screw Tray", {6, 0});
    m.CameraInside = thing("Console Inside");
    m.brokenMoreTray = thing("Second Parts Tray", {15.55f, 0});
    m.newbrokenMoreTray = thing("Second New Parts Tray", {20.53f, 0});
    m.newBackMov = thing("New Back", {0.02f, 11});
    m.newProtector = closed("New Protector", {14, -2.45f});
    m.newLens = thing("New Lens", {13, -0.2f});
    m.cameraBack = closed("Back Cover", {0, 0});
    m.redEnd = closed("Red End", {-2, -4});
    m.blueEnd = closed("Blue End", {2, -4});
    m.switchFront = closedButton("Front Switch", {7, 4}, "FullProtector");
    m.newProtectorCollidee = closed("Protector Place", {0, 3});
    m.newFirsstColl = closedButton("Press Pad", {0, 3}, "NewFirstProtector");
    m.newLensCOll = closed("Lens Cap", {13, -0.2f});
    m.switchtoBtnsCOll = closedButton("Buttons Switch", {-7, -3}, "SwitchToButtons");
    m.switchtoBackCOll = closedButton("Back Switch", {-7, -3}, "SwitchToBack");
    m.nextBtn = button("Next Button", {7, -3}, "Next");
    m.nextBtn->setActive(false);
    m.MainObj = thing("Main View");
    m.ButtonsObj = hidden("Buttons View");
    m.backObj = hidden("Back View");
    ObjectRef coverScrews = thing("Cover Screws", {0, 2});
    ObjectRef newScrews = thing("New Screws", {0, 2});
    for (int i = 0; i < 4; ++i) {
      const float x = -6.0f + 2.5f * static_cast<float>(i);
      // A button's argument is its index in its list while its name counts from 1: Screw 1 sends
      // NutMoved with 0.
      m.Nuts.push_back(
          button("Screw " + std::to_string(i + 1), {x, 3}, "NutMoved", i, coverScrews));
      m.Nuts.back()->add<Animator>();
      m.NewNuts.push_back(
          button("New Screw " + std::to_string(i + 1), {x, -1}, "NewNutMoved", i, newScrews));
      m.NewNuts.back()->add<Animator>();
      m.OutsideButtons.push_back(
          button("Outside Button " + std::to_string(i + 1), {x, 0}, "OutSidePressedButtons", i));
      wobbling(m.OutsideButtons.back()).play();
      m.InsideButtons.push_back(hidden("Inside Button " + std::to_string(i + 1), {x, 0}));
    }
    for (int i = 0; i < 3; ++i) {
      const char* methods[] = {"FullProtector", "FirstQuarterProtector", "HAlfProtector"};
      m.Protectors.push_back(button("Protector " + std::to_string(i), {0, 3}, methods[i]));
      m.NewProtectors.push_back(hidden("New Protector " + std::to_string(i), {0, 3}));
      m.NewProtectors.back()->add<Collider>().setEnabled(false);
      // Only the first protector can be pressed at the start. The other two are inactive and have
      // their colliders off, so activating one is not enough; its collider has to be enabled too.
      if (i > 0) {
        m.Protectors.back()->setActive(false);
        m.Protectors.back()->get<Collider>()->setEnabled(false);
      }
    }
    m.EndParticle = particles("End Particle");
  }
};

}  // namespace fb::test
