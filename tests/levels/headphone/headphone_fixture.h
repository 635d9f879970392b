#pragma once
// A small headphone bench built in code: the level controller with every object its steps use.
// Tests add the items and drop targets they need.
#include <functional>
#include <string>

#include "levels/headphone/collision_head_phone.h"
#include "levels/headphone/drag_head_phones.h"
#include "levels/headphone/head_phone_manager.h"
#include "tests/levels/kit/level_bench.h"

namespace fb::test {
using namespace fb::headphone;

struct HeadphoneBench : LevelBench {
  ObjectRef managerObject;

  void SetUp() override {
    LevelBench::SetUp();
    managerObject = w.create("Headphone Manager");
    HeadPhoneManager& m = managerObject->add<HeadPhoneManager>();
    fillManager(m);
  }

  HeadPhoneManager& level() { return *managerObject->get<HeadPhoneManager>(); }

  // A sprite button that sends `method` (with `argument` unless -1) to the level controller.
  ObjectRef button(const std::string& name, Vec2 at, const std::string& method,
                   int32_t argument = MyButton::kNoArgument, ObjectRef parent = {}) {
    return LevelBench::button(name, at, managerObject, method, argument, parent);
  }
  Drag_HeadPhones& item(const std::string& name, Vec2 at, ItemType type, ItemWorking working,
                        ObjectRef mainObj = {}, int order = 10) {
    return LevelBench::item<Drag_HeadPhones>(name, at, type, working, mainObj, order);
  }
  CollisionHeadPhone& spot(const std::string& name, Vec2 at, ItemType type, int required = 1,
                           ObjectRef parent = {}) {
    return LevelBench::spot<CollisionHeadPhone>(name, at, type, required, parent);
  }

  // Steps frame by frame until `done` holds, at most `gameSeconds` of game time.
  void stepUntil(const std::function<bool()>& done, float gameSeconds = 10) {
    for (int i = 0; i < static_cast<int>(gameSeconds * 60) && !done(); ++i) frames(1);
  }

 private:
  // Every object the steps name. The screws sit on a cup lifted by 1, so their world and local
  // y differ; the plunger sits on the grease gun.
  void fillManager(HeadPhoneManager& m) {
    m.MainObj = thing("Inside View");
    m.ButtonsObj = hidden("Buttons View");
    m.backObj = hidden("Back View");
    ObjectRef cup = thing("Cup", {0, 1}, m.MainObj);
    for (int i = 0; i < 4; ++i) {
      const float x = -6.0f + 2.5f * static_cast<float>(i);
      m.Nuts.push_back(button("Screw " + std::to_string(i + 1), {x, 3}, "NutMoved", i, cup));
      m.NewNuts.push_back(
          button("New Screw " + std::to_string(i + 1), {x, -3}, "NewNutMoved", i, cup));
      ObjectRef worn =
          button("Worn Button " + std::to_string(i + 1), {x, 0}, "OutSidePressedButtons", i);
      worn->add<ClipAnimation>().play();
      m.OutsideButtons.push_back(worn);
      m.InsideButtons.push_back(hidden("New Button " + std::to_string(i + 1), {x, 0}));
    }
    m.cameraBack = button("Dial", {6, 3}, "SwitchToButtons");
    m.cameraBack->get<Collider>()->setEnabled(false);
    m.switchtoBtnsCOll = m.cameraBack;
    m.switchtoBackCOll = button("Flip Switch", {6, -3}, "SwitchToBack");
    m.switchtoBackCOll->get<Collider>()->setEnabled(false);
    m.indicator = hidden("Hint Ring");
    m.ArrowIndicator = hidden("Bin Arrow");
    m.GreeseGun = thing("Grease Gun", {3, 0});
    m.inject = button("Plunger", {4, 1}, "InjectionGreese", MyButton::kNoArgument, m.GreeseGun);
    m.inject->get<Collider>()->setEnabled(false);
    m.injectArrow = thing("Plunger Arrow");
    m.greeeseParticle = thing("Grease");
    m.greeeseParticle->setLocalScale({0.05f, 0.05f, 1});
    m.newLens = pressable("New Speaker", {14, 2});
    m.newLens->add<Drag_HeadPhones>().itemType = ItemType::NewLens;
    m.newLensCOll = closed("Speaker Place", {2, -2});
    m.speakerUnit = thing("Speaker Unit", {2, -2});
    m.speakerUnit->add<Animator>().setEnabled(false);
    m.keyRemover = thing("Key Remover", {14, -2});
    m.tray = thing("Tray", {20.53f, 0});
    m.SettingBtn = thing("Settings Button");
    m.nextBtn = hidden("Next Button", {7, -4});
    m.EndParticle = particles("End Particle");
  }
};

}  // namespace fb::test
