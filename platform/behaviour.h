#pragma once
// Game scripts derive Behaviour. The engine calls the hooks; reflect() lists fields and methods.
#include <functional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/tween.h"

namespace fb {

class Collider;

class Behaviour : public Component {
 public:
  // Lifecycle, in the order the engine calls them.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // Called every frame; a script that does not override it is not called again after the first.
  virtual void update() { updates_ = false; }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Pointer: only objects whose behaviour handles the pointer take presses.
  virtual bool handlesPointer() const { return false; }
  virtual void onPress() {}
  virtual void onDrag() {}
  virtual void onRelease() {}
  // Trigger areas: `other` is the collider that entered or stays. Only scripts that say they
  // handle triggers are called.
  virtual bool handlesTriggers() const { return false; }
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  // A script that writes its own object's Text (a caption): the content check refuses an
  // object that has such a script and no Text.
  virtual bool writesOwnText() const { return false; }

  virtual void reflect(Reflect&) {}
  Behaviour* asBehaviour() override { return this; }

  // The class name the script registry knows it by ("DSLRManager").
  std::string_view className() const { return className_; }

  // --- Helpers that tie timed work to this behaviour: when it is destroyed, they are dropped.
  // Run fn after `seconds` of game time.
  void after(float seconds, std::function<void()> fn);
  // Run one of this script's reflected methods by name after `seconds` of game time.
  void invoke(std::string_view method, float seconds);
  // Moves, scalings, turns and fades owned by this behaviour. rotateTo goes to an angle in
  // degrees about z from the one the object has when the tween starts: 720 more is two turns.
  TweenBuilder moveWorld(ObjectRef target, Vec3 to, float seconds);
  TweenBuilder moveLocal(ObjectRef target, Vec3 to, float seconds);
  TweenBuilder moveLocalY(ObjectRef target, float y, float seconds);
  TweenBuilder scaleTo(ObjectRef target, float scale, float seconds);
  TweenBuilder rotateTo(ObjectRef target, float degrees, float seconds);
  TweenBuilder fadeAlpha(ObjectRef target, float alpha, float seconds);

 protected:
  void enabledChanged() override;

 private:
  friend class World;
  friend class ScriptRegistry;
  std::string_view className_;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledSeen_ = false;  // onEnable was called and onDisable not since
  bool updates_ = true;       // false once the default (empty) update ran
};

}  // namespace fb
