#pragma once
// Small operations on scene objects that the level scripts use all the time. A reference the
// scene left empty, or whose object is gone, never crashes the game: the step is skipped with a
// warning naming what was missing.
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace fb {

// The object behind a reference, or nullptr after a warning that names `what`.
GameObject* need(ObjectRef ref, std::string_view what);
template <class T>
T* needComponent(ObjectRef ref, std::string_view what) {
  GameObject* o = need(ref, what);
  if (!o) return nullptr;
  T* c = o->get<T>();
  if (!c)
    world().log().warn(std::string(what) + ": \"" + o->name() + "\" has no " +
                       std::string(T::kTypeName));
  return c;
}

void show(ObjectRef ref, std::string_view what = "object");
// Shows a hint that serves more than one step on the thing it marks now: centred on the
// target's collider (its sprite, or its position, when it has none).
void showHintOn(ObjectRef hint, ObjectRef target, std::string_view what = "hint");
// Shows a level arrow (one that points along x) at the height of the target's collider, so that
// an arrow serving two bins points at the one the held item goes to.
void pointArrowAt(ObjectRef arrow, ObjectRef target, std::string_view what = "arrow");
// As showHintOn, and sized to ring the target: a ring serving a crown and a whole display is
// scaled to each in turn.
void showHintAround(ObjectRef hint, ObjectRef target, std::string_view what = "hint");
void hide(ObjectRef ref, std::string_view what = "object");
// An object without a collider (an item whose collider a drop target removed) is left alone.
void setColliderEnabled(ObjectRef ref, bool enabled, std::string_view what = "object");
// Enables the collider of every object of a group, in order.
void enableColliders(const std::vector<ObjectRef>& group, std::string_view what);
// True when no object of the group takes a touch any more (each tapped, or gone).
bool noneLeftToTap(const std::vector<ObjectRef>& group);
void setAnimatorEnabled(ObjectRef ref, bool enabled, std::string_view what = "object");
void setSpriteVisible(ObjectRef ref, bool visible, std::string_view what = "object");
void playClip(ObjectRef ref, std::string_view what = "object");
void stopClip(ObjectRef ref, std::string_view what = "object");
// Calmer (fewer, slower sparks, as long) where the player asked the system for reduced motion.
void playParticles(ObjectRef ref, std::string_view what = "EndParticle");

// Plays a named effect through the sound service.
void playSound(std::string_view name);

// Logs a line of the game's own (the texts the levels write).
void gameLog(std::string_view line);

}  // namespace fb
