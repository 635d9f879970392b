// The frame order, game time, tweens, timed calls and animation.
#include <algorithm>

#include "platform/animation.h"
#include "platform/world.h"
#include "platform/world_internal.h"

namespace fb {

namespace {
// Float sums of frame steps land a hair short of round numbers; a due time this close counts.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Quadratic ease in and out. Both halves give 0.5 at t = 0.5, so the curve has no jump: 0.25 gives
// 0.125 and 0.75 gives 0.875. Input outside 0..1 is held at the ends.
float defaultEase(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

void World::frame(float realSeconds) {
  const float dt = std::clamp(realSeconds, 0.0f, maxFrameDelta);
  ++frameCount_;
  realTime_ += dt;
  gameDelta_ = dt * timeScale_;
  gameTime_ += gameDelta_;
  audio().update(dt);

  // The stages in their order; each is timed into profile() when that is on.
  stage(FrameProfile::kStarts, [this] { runStarts(); });
  stage(FrameProfile::kPhysics, [this] { runPhysicsSteps(); });
  stage(FrameProfile::kPointer, [this] { dispatchPointer(); });
  stage(FrameProfile::kUpdates, [this] {
    runStarts();  // scripts woken by a pointer reaction start before their first update
    runUpdates();
  });
  stage(FrameProfile::kTweens, [this] { runTweens(); });
  stage(FrameProfile::kTimers, [this] { runTimers(); });
  stage(FrameProfile::kAnimations, [this] { runAnimations(gameDelta_); });
  stage(FrameProfile::kSceneLoad, [this] { applyPendingLoad(); });
  stage(FrameProfile::kFree, [this] { freeDestroyed(); });
  previousInput_ = input_;
}

void World::runPhysicsSteps() {
  if (timeScale_ <= 0) return;  // paused: no steps
  physicsAccumulator_ += gameDelta_;
  int steps = 0;
  while (physicsAccumulator_ >= kFixedStep - kTimeSlack && steps < 8) {
    physicsAccumulator_ -= kFixedStep;
    physicsStep();
    ++steps;
  }
  if (steps == 8) physicsAccumulator_ = 0;  // never spiral after a long stall
}

void World::runStarts() {
  if (pendingStart_.empty()) return;
  // Start may add scripts (and so grow the list): walk it by index.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* b = pendingStart_[i];
    if (b->destroyed() || b->started_ || !b->object().live() || !b->isLive()) continue;
    // Set before the call, so the check above skips this script should start() lead back here.
    b->started_ = true;
    b->start();
  }
  // Scripts that are disabled or on an object that is not live stay listed and are tried again on
  // the next call.
  std::erase_if(pendingStart_, [](Behaviour* b) { return b->started_ || b->destroyed(); });
}

void World::runUpdates() {
  // Scripts may destroy or add each other while updating: each is checked before its turn, and
  // scripts added on the way wait for the next frame.
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->updates_ || !b->started_ || b->destroyed() || !b->object().live() || !b->isLive())
      continue;
    b->update();
  }
}

// --- Tweens --------------------------------------------------------------------------------

TweenBuilder World::tween(TweenKind kind, ObjectRef target, Vec3 to, float seconds, SlotId owner) {
  // The position is only a hint for the builder; findTween() checks it against the id.
  const auto index = static_cast<uint32_t>(tweens_.size());
  Tween& t = tweens_.emplace_back();
  // Both lists grow, close up and shrink together; one index must mean the same tween in each.
  tweenCalls_.emplace_back();
  // Ids rise in list order, which the binary search in findTween() depends on.
  t.id = nextTweenId_++;
  t.kind = kind;
  t.target = target;
  t.owner = owner;
  t.to = to;
  t.duration = std::max(0.0f, seconds);
  // The delay counts from here, in game time, so it stands still while the time scale is 0.
  t.createdAt = gameTime_;
  return TweenBuilder(*this, t.id, index);
}

// Tries the remembered index, then searches by id. With ids 5, 6, 7, once 5 is taken out, the
// builder of 7 still holds index 2, which is now out of range, and the search finds it at 1. Null
// means the tween has been removed; the setters below then do nothing.
World::Tween* World::findTween(uint32_t id, uint32_t index) {
  if (index < tweens_.size() && tweens_[index].id == id) return &tweens_[index];
  // Ended tweens were taken out since the builder was made; the list is still in id order.
  auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                             [](const Tween& t, uint32_t wanted) { return t.id < wanted; });
  return it != tweens_.end() && it->id == id ? &*it : nullptr;
}

void World::noteTweenOption(uint32_t id, uint32_t index, float delay) {
  if (Tween* t = findTween(id, index)) t->delay = std::max(0.0f, delay);
}
// Has an effect only until the tween starts: runTweens() looks at hasStart just once, on the first
// tick past the delay.
void World::setTweenStart(uint32_t id, uint32_t index, std::function<void()> fn) {
  if (Tween* t = findTween(id, index)) {
    // An empty function leaves the flag false, so runTweens() does not call it.
    t->hasStart = static_cast<bool>(fn);
    tweenCalls_[static_cast<size_t>(t - tweens_.data())].onStart = std::move(fn);
  }
}
void World::setTweenComplete(uint32_t id, uint32_t index, std::function<void()> fn) {
  if (Tween* t = findTween(id, index)) {
    t->hasComplete = static_cast<bool>(fn);
    tweenCalls_[static_cast<size_t>(t - tweens_.data())].onComplete = std::move(fn);
  }
}

TweenBuilder& TweenBuilder::delay(float seconds) {
  world_->noteTweenOption(id_, index_, seconds);
  return *this;
}
TweenBuilder& TweenBuilder::onStart(std::function<void()> fn) {
  world_->setTweenStart(id_, index_, std::move(fn));
  return *this;
}
TweenBuilder& TweenBuilder::onComplete(std::function<void()> fn) {
  world_->setTweenComplete(id_, index_, std::move(fn));
  return *this;
}

// Ended tweens stay in the list until runTweens() closes it up, so the size alone would count too
// many. Tweens still waiting out their delay are included.
size_t World::runningTweens() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t.done; }));
}

bool World::ownerAlive(SlotId owner) const {
  return owner.generation == 0 || resolveComponent(owner) != nullptr;
}

// The sprite a fade writes: the object's first live sprite. The one found last time stays
// first until it is destroyed (sprites added later come after it), so only then is it sought.
Sprite* World::tweenSprite(Tween& t, GameObject& o) {
  if (Component* c = resolveComponent(t.sprite); c && &c->object() == &o)
    return static_cast<Sprite*>(c);
  Sprite* s = o.get<Sprite>();
  t.sprite = s ? s->id() : SlotId{};
  return s;
}

namespace {
Vec3 readValue(TweenKind kind, GameObject& o, const Sprite* sprite) {
  switch (kind) {
    case TweenKind::MoveWorld:
      return o.worldPosition();
    case TweenKind::MoveLocal:
      return o.localPosition();
    case TweenKind::MoveLocalY:
      return {0, o.localPosition().y, 0};
    case TweenKind::Scale:
      return o.localScale();
    case TweenKind::Rotate:
      return {o.localRotation(), 0, 0};
    case TweenKind::Alpha:
      return {sprite ? sprite->color.a : 1.0f, 0, 0};
  }
  return {};
}

void writeValue(TweenKind kind, GameObject& o, Sprite* sprite, Vec3 v) {
  switch (kind) {
    case TweenKind::MoveWorld:
      o.setWorldPosition(v);
      break;
    case TweenKind::MoveLocal:
      o.setLocalPosition(v);
      break;
    case TweenKind::MoveLocalY: {
      Vec3 p = o.localPosition();
      p.y = v.y;
      o.setLocalPosition(p);
      break;
    }
    case TweenKind::Scale:
      o.setLocalScale({v.x, v.y, o.localScale().z});
      break;
    case TweenKind::Rotate:
      o.setLocalRotation(v.x);
      break;
    case TweenKind::Alpha:
      if (sprite) sprite->color.a = v.x;
      break;
  }
}
}  // namespace

void World::runTweens() {
  // Tweens made by the callbacks below start on the next frame's tick. Callbacks may grow the
  // lists, so after each one the tween is found again by its index.
  const size_t count = tweens_.size();
  bool anyEnded = false;
  for (size_t i = 0; i < count; ++i) {
    Tween* t = &tweens_[i];
    if (t->done) {
      // Already marked, by dropUnkeptTimed() for instance; it still has to be taken out below.
      anyEnded = true;
      continue;
    }
    GameObject* o = resolve(t->target.id());
    const bool fade = t->kind == TweenKind::Alpha;
    Sprite* sprite = fade && o ? tweenSprite(*t, *o) : nullptr;
    if (!o || !ownerAlive(t->owner) || (fade && !sprite)) {
      // Neither callback runs for a dropped tween.
      t->done = anyEnded = true;  // target or owner gone: dropped silently
      continue;
    }
    const double elapsed = gameTime_ - t->createdAt;
    if (elapsed + kTimeSlack < t->delay) continue;
    if (!t->started) {
      t->started = true;
      // Read on the first tick past the delay, not at creation, so the tween sets out from where
      // the target is by then. It is also read before onStart, whose own changes to the value do
      // not move the starting point.
      t->from = readValue(t->kind, *o, sprite);
      if (t->hasStart) {
        t->hasStart = false;
        // Moved into a local first: the callback may create tweens, and growing tweenCalls_ would
        // relocate the function while it runs.
        auto fn = std::move(tweenCalls_[i].onStart);
        fn();
        t = &tweens_[i];
        o = resolve(t->target.id());
        // onStart may have destroyed the target. If the tween is not marked done yet, the check at
        // the top of the loop drops it next frame.
        if (!o || t->done) {
          anyEnded = anyEnded || t->done;
          continue;
        }
        if (fade) sprite = tweenSprite(*t, *o);
      }
    }
    // Time past the delay counts at once: with delay 0.5, duration 1 and elapsed 0.75, run is 0.25
    // and the eased share 0.125.
    const double run = elapsed - t->delay;
    // The zero test also keeps the division below from dividing by zero.
    const bool finished = t->duration <= 0 || run + kTimeSlack >= t->duration;
    const float p = finished ? 1.0f : static_cast<float>(run / t->duration);
    // The last tick writes the exact end value, free of rounding from lerp.
    writeValue(t->kind, *o, sprite, finished ? t->to : lerp(t->from, t->to, defaultEase(p)));
    if (finished) {
      // Marked before onComplete, so runningTweens() called from it no longer counts this tween.
      // After the callback t, o and sprite may dangle and are not used again.
      t->done = anyEnded = true;
      if (t->hasComplete) {
        t->hasComplete = false;
        auto fn = std::move(tweenCalls_[i].onComplete);
        fn();
      }
    }
  }
  if (!anyEnded) return;
  // Close up over the ended tweens, keeping the order (and so the ids sorted).
  size_t kept = 0;
  // Runs over the full list, not just count, so tweens added by callbacks move down too.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    if (tweens_[i].done) continue;
    if (kept != i) {
      tweens_[kept] = tweens_[i];
      tweenCalls_[kept] = std::move(tweenCalls_[i]);
    }
    ++kept;
  }
  tweens_.resize(kept);
  tweenCalls_.resize(kept);
}

// --- Timed calls ---------------------------------------------------------------------------

uint32_t World::schedule(SlotId owner, float seconds, std::function<void()> fn) {
  Timer& t = timers_.emplace_back();
  t.id = nextTimerId_++;
  t.owner = owner;
  // A delay of zero or less is due at once: scheduled from update(), it still runs this frame,
  // since runTimers() comes later.
  t.due = gameTime_ + std::max(0.0f, seconds);
  t.fn = std::move(fn);
  return t.id;
}

void World::invoke(Behaviour& b, std::string_view method, float seconds) {
  // Copied because the view may not outlive this call; the lambda holds a Ref, not a pointer, as
  // the script may be gone by then.
  std::string name(method);
  Ref<Behaviour> self = b.refAs<Behaviour>();
  schedule(b.id(), seconds, [self, name] {
    if (Behaviour* target = self.get()) callMethod(*target, name, std::nullopt);
  });
}

size_t World::pendingCalls() const {
  return static_cast<size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t.done; }));
}

// Calls due in the same frame run in the order they were scheduled, not by due time.
void World::runTimers() {
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (timers_[i].done) continue;
    if (!ownerAlive(timers_[i].owner)) {
      timers_[i].done = true;
      continue;
    }
    if (gameTime_ + kTimeSlack < timers_[i].due) continue;
    timers_[i].done = true;
    // Moved out because the call may schedule more and relocate timers_; for the same reason
    // entries are reached by index.
    auto fn = std::move(timers_[i].fn);
    fn();  // may schedule more: they wait for a later frame
  }
  std::erase_if(timers_, [](const Timer& t) { return t.done; });
}

// Stricter than ownerAlive(): entries without an owner are dropped too. It only marks them;
// runTweens() and runTimers() take them out, so their indexes hold if a callback leads here.
void World::dropUnkeptTimed() {
  auto kept = [this](SlotId owner) {
    if (owner.generation == 0) return false;
    Component* c = resolveComponent(owner);
    return c && !c->object().destroyed();
  };
  for (auto& t : tweens_)
    if (!kept(t.owner) || !t.target) t.done = true;
  for (auto& t : timers_)
    if (!kept(t.owner)) t.done = true;
}

// --- Behaviour helpers ---------------------------------------------------------------------

void Behaviour::after(float seconds, std::function<void()> fn) {
  world().schedule(id(), seconds, std::move(fn));
}
void Behaviour::invoke(std::string_view method, float seconds) {
  world().invoke(*this, method, seconds);
}
TweenBuilder Behaviour::moveWorld(ObjectRef target, Vec3 to, float seconds) {
  return world().tween(TweenKind::MoveWorld, target, to, seconds, id());
}
TweenBuilder Behaviour::moveLocal(ObjectRef target, Vec3 to, float seconds) {
  return world().tween(TweenKind::MoveLocal, target, to, seconds, id());
}
TweenBuilder Behaviour::moveLocalY(ObjectRef target, float y, float seconds) {
  return world().tween(TweenKind::MoveLocalY, target, {0, y, 0}, seconds, id());
}
TweenBuilder Behaviour::scaleTo(ObjectRef target, float scale, float seconds) {
  return world().tween(TweenKind::Scale, target, {scale, scale, scale}, seconds, id());
}
TweenBuilder Behaviour::rotateTo(ObjectRef target, float degrees, float seconds) {
  return world().tween(TweenKind::Rotate, target, {degrees, 0, 0}, seconds, id());
}
TweenBuilder Behaviour::fadeAlpha(ObjectRef target, float alpha, float seconds) {
  return world().tween(TweenKind::Alpha, target, {alpha, 0, 0}, seconds, id());
}

// --- Animation and particles ---------------------------------------------------------------

float AnimationClip::sample(const std::vector<Key>& track, float t, float rest) {
  // Linear between keys, which must be in time order, and held flat outside them. Keys (0, 0) and
  // (2, 10) give 2.5 at t = 0.5. An empty track gives the rest value.
  if (track.empty()) return rest;
  if (t <= track.front().time) return track.front().value;
  for (size_t i = 1; i < track.size(); ++i) {
    if (t <= track[i].time) {
      const Key& a = track[i - 1];
      const Key& b = track[i];
      const float span = b.time - a.time;
      return span <= 0 ? b.value : lerp(a.value, b.value, (t - a.time) / span);
    }
  }
  return track.back().value;
}

namespace {
// Tracks the clip lacks fall back to neutral values: 0 for offset and rotation, 1 for scale and
// alpha.
void applyPose(GameObject& o, const AnimationClip& clip, float t) {
  auto& pose = o.animPose();
  pose.offset = {AnimationClip::sample(clip.offsetX, t, 0),
                 AnimationClip::sample(clip.offsetY, t, 0)};
  pose.rotation = AnimationClip::sample(clip.rotation, t, 0);
  pose.scale = AnimationClip::sample(clip.scale, t, 1);
  pose.alpha = AnimationClip::sample(clip.alpha, t, 1);
  if (!clip.frames.empty()) {
    // The last frame whose time has come wins, so frames must be in time order; before the first
    // one's time its image is used anyway.
    const std::string* image = &clip.frames.front().image;
    for (const auto& f : clip.frames)
      if (f.time <= t) image = &f.image;
    if (auto* s = o.get<Sprite>(); s && s->image != *image) s->setImage(*image);
  }
}

// Advances a clip's time by dt; fires the events passed on the way. Returns false at the end
// of a clip that does not loop.
bool advanceClip(World& world, GameObject& o, const AnimationClip& clip, float& time, float dt) {
  const float before = time;
  float after = before + dt;
  bool running = true;
  // Keeps fmod below from dividing by zero for a clip without length.
  const float length = std::max(clip.length, 1e-4f);
  // The window leaves out its start and includes its end, so an event exactly on a step's end is
  // not sent again by the next step.
  std::vector<const AnimationClip::Event*> due;
  for (const auto& e : clip.events)
    if (e.time > before && e.time <= after) due.push_back(&e);
  if (after >= length) {
    if (clip.loop) {
      // With length 1, a step from 0.9 to 1.1 wraps to 0.1: events after 0.9 are sent first, then
      // those up to 0.1.
      after = std::fmod(after, length);
      for (const auto& e : clip.events)
        if (e.time <= after) due.push_back(&e);
    } else {
      after = length;
      running = false;
    }
  }
  // Time and pose are written before any event goes out: time refers into the component, which a
  // handler may destroy.
  time = after;
  applyPose(o, clip, time);
  const ObjectRef self = o.ref();
  for (const auto* e : due) {
    // Copy: the event's handler may load a scene and with it free this clip's owner.
    const std::string method = e->method;
    const auto argument = e->argument;
    world.sendMessage(self, method, argument);
  }
  return running;
}
}  // namespace

void World::runAnimations(float gameDt) {
  scratchAnimated_.clear();
  for (Component* c : animated_) {
    if (c->destroyed() || !c->object().live() || !c->isLive()) continue;
    if (auto* p = dynamic_cast<ParticleEffect*>(c)) {
      if (p->particles_.empty()) continue;
      // Velocity changes before position, so this step's gravity already counts in the move.
      for (auto& q : p->particles_) {
        q.age += gameDt;
        q.velocity.y += p->gravity * gameDt;
        q.position = q.position + q.velocity * gameDt;
      }
      std::erase_if(p->particles_, [&](auto& q) { return q.age >= p->lifetime; });
    } else if (auto* ca = dynamic_cast<ClipAnimation*>(c); !ca || ca->playing_) {
      // Only ids are kept, for the second loop; a ClipAnimation that is not playing is left out.
      scratchAnimated_.push_back(c->id());
    }
  }
  if (gameDt <= 0) return;
  // Clip events may load scenes and destroy anything: every step looks its component up again.
  for (size_t i = 0; i < scratchAnimated_.size(); ++i) {
    const SlotId id = scratchAnimated_[i];
    Component* c = resolveComponent(id);
    if (!c) continue;
    if (auto* a = dynamic_cast<Animator*>(c)) {
      auto it = animations_.find(a->clip);
      // An Animator with an unknown clip is tried again each frame, while a ClipAnimation below is
      // stopped.
      if (it == animations_.end()) continue;
      const auto clip = it->second;  // keep the clip alive through its events
      advanceClip(*this, a->object(), *clip, a->time, gameDt);
    } else if (auto* ca = dynamic_cast<ClipAnimation*>(c)) {
      auto it = animations_.find(ca->clip);
      if (it == animations_.end()) {
        ca->playing_ = false;
        continue;
      }
      const auto clip = it->second;
      // The events may have destroyed ca, so it is looked up by id before the flag is cleared.
      if (!advanceClip(*this, ca->object(), *clip, ca->time_, gameDt))
        if (Component* still = resolveComponent(id))
          static_cast<ClipAnimation*>(still)->playing_ = false;
    }
  }
}

}  // namespace fb
