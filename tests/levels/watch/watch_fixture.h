/*
 * Gives a test a working level controller whose references are filled before any frame runs, so
 * handlers and drags can be tried without loading a scene. SetUp() prepares the base bench,
 * creates the manager object and passes its controller to fillManager(). Buttons call the
 * controller by method name through that object, so it must exist before the first button is made.
 * Objects for later steps start hidden or with their colliders off, which lets a test see what a
 * step switches on. The lists of old belts, belt hints and broken parts stay empty until a test
 * fills them.
 */
#pragma once
// A small smart watch bench built in code: the level controller with every object it names.
// Tests add the items and drop targets they need.
#include <string>

#include "levels/watch/collision_watch.h"
#include "levels/watch/drag_watch.h"
#include "levels/watch/watch_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::watch;

struct WatchBench : LevelBench {
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Watch Manager");
    WATCHManager& m = managerObject->add<WATCHManager>();
    fillManager(m);
  }

  // Looks the controller up on each call and does not check the result, so it can be used only
  // after SetUp() has added the component.
  WATCHManager& level() { return *managerObject->get<WATCHManager>(); }

  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  // Tests pass the drop target as mainObj when the item is to be dragged onto it, and leave it
  // empty when the item only has to exist.
  Drag_Watch& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                   ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_Watch>(name, at, type, working, mainObj, order);
  }
  CollisionWatch& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                       ObjectRef parent = {}) {
    return LevelBench::spot<CollisionWatch>(name, at, type, required, parent);
  }

 private:
  // Every object the controller names; the nuts sit on the display view, which is lifted by 2,
  // so their world and local y differ.
  void fillManager(WATCHManager& m) {
    m.indicator = hidden("Watch Ring");
    m.ArrowIndicator = hidden("Bin Arrow");
    m.tray = thing("Parts Tray", {16.74f, -0.45f});
    m.newtray = thing("New Parts Tray", {16.74f, -0.45f});
    m.DisplayNew = thing("New Display", {14, 0});
    m.Rust = thing("Rust Patch", {0, -3});
    m.newProtector = thing("New Film", {12, -3});
    m.smallArrowRight = hidden("Film Arrow");
    m.newFirsstColl = button("Film Press", {0, 0}, "NewFirstProtector");
    m.newFirsstColl->get<Collider>()->setEnabled(false);
    m.newProtectorCollidee = closed("Film Place", {0, 0});
    m.newbelts = thing("New Belt Holder", {14, 1.67f});
    m.collNewBelts = thing("New Belt Places");
    m.MainBelts = thing("Belt View");
    // Sits under the belt view, so a belt placed on it is found at "Belt View/Watch Body/" plus
    // its name.
    m.MainWatch = thing("Watch Body", {}, m.MainBelts);
    m.DisplayRemove = hidden("Display View", {0, 2});
    m.SwitchColl =
        button("Display Switch", {0, 0}, "SwitchToDisplay", MyButton::kNoArgument, m.MainBelts);
    m.SwitchColl->get<Collider>()->setEnabled(false);
    m.colorfull = pressable("Lit Face", {0, 0}, m.MainBelts);
    // Starts fully transparent so that lighting the face shows as alpha rising to 1.
    m.colorfull->get<Sprite>()->color.a = 0;
    m.smallArrow = hidden("Spare Arrow");
    m.smallLeftArrow = thing("Peel Arrow");
    m.nextBtn = button("Next Button", {7, -2}, "Next");
    m.nextBtn->setActive(false);
    m.nailtray = thing("Screw Tray", {20, -0.21f});
    m.rustRemover = thing("Rust Remover", {14, 0});
    m.backSteel = closed("Steel Cover", {0, 2}, m.DisplayRemove);
    // Names count from 1 but the argument sent is the index from 0: "Nut 1" at x = -7 sends 0, and
    // "Nut 8" at x = 7 sends 7.
    for (int i = 0; i < 8; ++i)
      m.Nuts.push_back(button("Nut " + std::to_string(i + 1),
                              {-7.0f + 2.0f * static_cast<float>(i), 4}, "NutMoved", i,
                              m.DisplayRemove));
    const char* peel[] = {"FullProtector", "FirstQuarterProtector", "HAlfProtector"};
    // The three stages lie on the same spot, so only the first is active; each press has to bring
    // up the next one.
    for (int i = 0; i < 3; ++i) {
      m.Protectors.push_back(button("Old Film " + std::to_string(i), {0, 0}, peel[i]));
      if (i > 0) m.Protectors.back()->setActive(false);
    }
    // The press button made above doubles as stage 0. With the two buttons below and a last stage
    // that has no handler, the list holds four entries.
    m.NewProtectors.push_back(m.newFirsstColl);
    const char* lay[] = {"New2", "New4"};
    for (int i = 0; i < 2; ++i) {
      m.NewProtectors.push_back(button("New Film " + std::to_string(i + 1), {0, 0}, lay[i]));
      m.NewProtectors.back()->setActive(false);
    }
    m.NewProtectors.push_back(hidden("New Film 3"));
    m.EndParticle = particles("End Particle");
  }
};

}  // namespace fb::test
