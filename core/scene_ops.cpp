#include "core/scene_ops.h"

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "platform/services/app_services.h"

namespace fb {

GameObject* need(ObjectRef ref, std::string_view what) {
  if (GameObject* o = ref.get()) return o;
  world().log().warn("empty or dead reference: " + std::string(what));
  return nullptr;
}

void show(ObjectRef ref, std::string_view what) {
  if (GameObject* o = need(ref, what)) o->setActive(true);
}

void showHintOn(ObjectRef hint, ObjectRef target, std::string_view what) {
  GameObject* h = need(hint, what);
  GameObject* t = need(target, what);
  if (!h || !t) return;
  Vec2 at = t->worldPosition().xy();
  if (const auto* c = t->get<Collider>())
    at = c->worldBounds().center();
  else if (const auto* s = t->get<Sprite>())
    at = s->worldBounds().center();
  h->setWorldPosition({at.x, at.y, h->worldPosition().z});
  h->setActive(true);
}

bool noneLeftToTap(const std::vector<ObjectRef>& group) {
  for (const ObjectRef& ref : group)
    if (GameObject* o = ref.get())
      if (const auto* c = o->get<Collider>(); c && c->enabled()) return false;
  return true;
}

void showHintAround(ObjectRef hint, ObjectRef target, std::string_view what) {
  constexpr float kMargin = 1.2f;  // the ring sits a little outside what it marks
  GameObject* h = need(hint, what);
  GameObject* t = need(target, what);
  if (!h || !t) return;
  const Collider* c = t->get<Collider>();
  const Sprite* marked = t->get<Sprite>();
  const Rect bounds = c ? c->worldBounds() : marked ? marked->worldBounds() : Rect{};
  const Sprite* ring = h->get<Sprite>();
  const float span = std::max(bounds.width(), bounds.height());
  // Hints hang from an unscaled parent: the local scale is the ring's size on the bench.
  if (ring && span > 0 && ring->size.x > 0) {
    const float factor = span * kMargin / ring->size.x;
    h->setLocalScale({factor, factor, h->localScale().z});
  }
  showHintOn(hint, target, what);
}

void pointArrowAt(ObjectRef arrow, ObjectRef target, std::string_view what) {
  GameObject* a = need(arrow, what);
  GameObject* t = need(target, what);
  if (!a || !t) return;
  const Collider* c = t->get<Collider>();
  const float y = c ? c->worldBounds().center().y : t->worldPosition().y;
  const Vec3 at = a->worldPosition();
  a->setWorldPosition({at.x, y, at.z});
  a->setActive(true);
}

void hide(ObjectRef ref, std::string_view what) {
  if (GameObject* o = need(ref, what)) o->setActive(false);
}

void setColliderEnabled(ObjectRef ref, bool enabled, std::string_view what) {
  // An item locked by a drop target has lost its collider; a step that runs twice (two
  // completion checks of one group) may reach it again: nothing left to switch.
  if (GameObject* o = need(ref, what))
    if (auto* c = o->get<Collider>()) c->setEnabled(enabled);
}

void enableColliders(const std::vector<ObjectRef>& group, std::string_view what) {
  for (const ObjectRef& member : group) setColliderEnabled(member, true, what);
}

void setAnimatorEnabled(ObjectRef ref, bool enabled, std::string_view what) {
  if (auto* a = needComponent<Animator>(ref, what)) a->setEnabled(enabled);
}

void setSpriteVisible(ObjectRef ref, bool visible, std::string_view what) {
  if (auto* s = needComponent<Sprite>(ref, what)) s->visible = visible;
}

void playClip(ObjectRef ref, std::string_view what) {
  if (auto* a = needComponent<ClipAnimation>(ref, what)) a->play();
}

void stopClip(ObjectRef ref, std::string_view what) {
  if (auto* a = needComponent<ClipAnimation>(ref, what)) a->stop();
}

void playParticles(ObjectRef ref, std::string_view what) {
  auto* burst = needComponent<ParticleEffect>(ref, what);
  if (!burst) return;
  if (!world().app().reducedMotion()) {
    burst->play();
    return;
  }
  // Where the player asked for reduced motion, a burst is a third of the sparks, flying out
  // slowly: it still says "done", it does not fill the screen. It lasts as long as ever.
  constexpr float kCalmShare = 1.0f / 3, kCalmSpeed = 0.35f;
  const int count = burst->count;
  const float speed = burst->speed;
  burst->count = std::max(1, static_cast<int>(std::lround(count * kCalmShare)));
  burst->speed = speed * kCalmSpeed;
  burst->play();
  burst->count = count;
  burst->speed = speed;
}

void playSound(std::string_view name) {
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->Play(name);  // forwards its caller's sound name
  } else {
    world().log().warn("no sound service for \"" + std::string(name) + "\"");
  }
}

void gameLog(std::string_view line) {
  world().log().game(line);
}

}  // namespace fb
