// Objects, components, lifetime, messages and scenes. Time, tweens and timers live in
// world_time.cpp; trigger areas in world_physics.cpp; pointer input in world_pointer.cpp.
#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/services/adverts.h"
#include "platform/services/app_services.h"
#include "platform/store/store.h"
#include "platform/world_internal.h"

namespace fb {

namespace {
// Handles hold no pointer to their world; ObjectRef::get goes through this one and yields null
// when the serial in the handle is another world's.
World* g_current = nullptr;
// Serials start at 1, so a handle that was never set (world 0) matches no world.
uint32_t nextWorldSerial() {
  static std::atomic<uint32_t> next{0};
  return ++next;
}

// Fallbacks so a bare World (tests) works without any services.
class MapStore : public Store {
 public:
  bool has(std::string_view key) const override { return values_.count(std::string(key)) != 0; }
  int get(std::string_view key, int fallback) const override {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? fallback : it->second;
  }
  void set(std::string_view key, int value) override { values_[std::string(key)] = value; }
  std::vector<std::pair<std::string, int>> entries() const override {
    return {values_.begin(), values_.end()};
  }

 private:
  std::map<std::string, int> values_;
};

class TracedAdverts : public Adverts {
 public:
  explicit TracedAdverts(Log& log) : log_(log) {}
  void initialise() override { log_.trace(LogKind::Ad, "initialise"); }
  void showBanner() override { log_.trace(LogKind::Ad, "show banner"); }
  void hideBanner() override { log_.trace(LogKind::Ad, "hide banner"); }
  void showFullScreen() override { log_.trace(LogKind::Ad, "show full-screen"); }

 private:
  Log& log_;
};

class NullApp : public AppServices {
 public:
  explicit NullApp(Log& log) : log_(log) {}
  void quit() override {
    quit_ = true;
    log_.trace(LogKind::Quit, "");
  }
  bool openLink(std::string_view url) override {
    log_.trace(LogKind::Link, url);
    return false;
  }
  bool internetReachable() override { return false; }
  void setScreenAlwaysOn(bool) override {}
  void setMultiTouch(bool) override {}
  bool quitRequested() const override { return quit_; }

 private:
  Log& log_;
  bool quit_ = false;
};

// Store writes are traced so the simulator and tests see every one.
class TracingStore : public Store {
 public:
  // Stands between callers and the real store: reads pass straight through, and a write is traced
  // after it has been handed on. With no target set, the in-memory map answers, so values last
  // only as long as the world.
  TracingStore(World& world) : world_(world) {}
  Store& inner() const;
  bool has(std::string_view key) const override { return inner().has(key); }
  int get(std::string_view key, int fallback) const override { return inner().get(key, fallback); }
  void set(std::string_view key, int value) override {
    inner().set(key, value);
    world_.log().trace(LogKind::Store, std::string(key) + "=" + std::to_string(value));
  }
  std::vector<std::pair<std::string, int>> entries() const override { return inner().entries(); }
  Store* target = nullptr;
  MapStore fallback;

 private:
  World& world_;
};

// One const accessor serves both the const readers and set(), hence the cast. World makes this
// object non-const, so writing to the map through it is allowed.
Store& TracingStore::inner() const {
  return target ? *target : const_cast<MapStore&>(fallback);
}

struct Fallbacks {
  explicit Fallbacks(Log& log) : adverts(log), app(log) {}
  TracedAdverts adverts;
  NullApp app;
  HeadlessAudioDevice audio;
};
}  // namespace

struct WorldFallbacks : Fallbacks {
  using Fallbacks::Fallbacks;
};

GameObject* ObjectRef::get() const {
  if (id_.generation == 0 || !g_current) return nullptr;
  return g_current->resolve(id_);
}

World::World() : previous_(g_current), serial_(nextWorldSerial()) {
  g_current = this;
  log_.setClock([this] { return gameTime_; });
  objectSlots_.emplace_back();  // index 0 is never handed out
  // Same reason as above: resolveComponent() treats index 0 as no component.
  componentSlots_.emplace_back();
  traceStore_ = std::make_unique<TracingStore>(*this);
  fallbacks_ = std::make_unique<WorldFallbacks>(log_);
  scratchBehaviours_.reserve(1024);
  scratchColliders_.reserve(512);
}

// The lists of raw pointers and the callbacks go first, while the objects they refer to still
// exist. The slots are then reset directly, without markDestroyed, so this path calls neither
// onDisable nor onDestroy. The world stays current until its objects are gone.
World::~World() {
  tweens_.clear();
  tweenCalls_.clear();
  timers_.clear();
  behaviours_.clear();
  pendingStart_.clear();
  colliders_.clear();
  animated_.clear();
  // Free objects children first is not needed: components never reach other objects here.
  for (auto& slot : objectSlots_) slot.object.reset();
  if (g_current == this) g_current = previous_;
}

World& World::current() {
  return *g_current;
}
bool World::hasCurrent() {
  return g_current != nullptr;
}

// The target is set again on each call, so services installed after the world was made take effect
// from the next call on.
Store& World::store() {
  auto& ts = static_cast<TracingStore&>(*traceStore_);
  ts.target = services_.store;
  return ts;
}
Adverts& World::adverts() {
  return services_.adverts ? *services_.adverts : fallbacks_->adverts;
}
AppServices& World::app() {
  return services_.app ? *services_.app : fallbacks_->app;
}
AudioDevice& World::audio() {
  return services_.audio ? *services_.audio : fallbacks_->audio;
}

// The rank is the position in the list, 0 being the furthest back. A "Default" that is not listed
// still ranks 0, while any other unknown layer gives -1, which callers must expect.
int ProjectConfig::layerRank(std::string_view layer) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == layer) return static_cast<int>(i);
  return layer == "Default" ? 0 : -1;
}

// --- Objects -------------------------------------------------------------------------------

ObjectRef World::create(std::string name, ObjectRef parent) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<uint32_t>(objectSlots_.size());
    objectSlots_.emplace_back();
  }
  ObjectSlot& slot = objectSlots_[index];
  // freeDestroyed() raised the generation when it emptied a reused slot, so handles to the former
  // occupant do not match the new object.
  const SlotId id{index, slot.generation, serial_};
  slot.object = std::make_unique<GameObject>(*this, id, std::move(name));
  GameObject& o = *slot.object;
  // Inside a BuildScope the object starts asleep, and attachComponent() runs no hooks for it until
  // activateNew() sets the flag.
  o.live_ = buildDepth_ == 0;
  // An empty or dead parent handle is no error: the object becomes a root.
  if (GameObject* p = parent.get()) {
    o.parent_ = p->ref();
    p->children_.push_back(o.ref());
  } else {
    roots_.push_back(o.ref());
  }
  orderDirty_ = true;
  return o.ref();
}

// Gives the component its handle and enters it in the lists that the frame stages run over. The
// object keeps ownership; the slot and the lists hold plain pointers, which freeDestroyed() must
// drop before the component goes.
void World::attachComponent(GameObject& o, Component& c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<uint32_t>(componentSlots_.size());
    componentSlots_.emplace_back();
  }
  componentSlots_[index].component = &c;
  ++componentsStamp_;
  c.id_ = {index, componentSlots_[index].generation, serial_};
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    col->serial_ = ++colliderSerial_;
    colliders_.push_back(col);
  }
  if (dynamic_cast<Animator*>(&c) || dynamic_cast<ClipAnimation*>(&c) ||
      dynamic_cast<ParticleEffect*>(&c))
    animated_.push_back(&c);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
  }
  // A script added to a live, active object wakes at once, as the scene's own scripts did.
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && o.live_ && o.activeInHierarchy()) {
    // Set before the call, so that an enable change or a show made from inside awake() does not
    // wake the script a second time.
    b->awoken_ = true;
    b->awake();
    // awake() may have disabled or destroyed its own component, so both are read again here.
    if (b->enabled() && !b->destroyed()) {
      b->enabledSeen_ = true;
      b->onEnable();
    }
  }
}

// enabledSeen_ records which hook ran last, so setting the flag to the value it already had calls
// nothing. Under an asleep or hidden object no hook runs either; enableSubtree() catches up when
// the object is shown.
void World::componentEnabledChanged(Component& c) {
  ++changeStamp_;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b || !c.object().live_ || !c.object().activeInHierarchy()) return;
  if (c.enabled() && !b->enabledSeen_) {
    if (!b->awoken_) {
      b->awoken_ = true;
      b->awake();
    }
    b->enabledSeen_ = true;
    b->onEnable();
  } else if (!c.enabled() && b->enabledSeen_) {
    b->enabledSeen_ = false;
    b->onDisable();
  }
}

namespace {
// The root itself, then descendants (with onlyActive, only those whose own flag is on).
void collectSubtree(GameObject& o, bool onlyActive, std::vector<GameObject*>& out) {
  if (o.destroyed()) return;
  out.push_back(&o);
  for (size_t i = 0; i < o.children().size(); ++i)
    if (GameObject* c = o.children()[i].get(); c && (!onlyActive || c->activeSelf()))
      collectSubtree(*c, onlyActive, out);
}
}  // namespace

// Runs the hooks for a subtree that has just been shown or hidden, parents before children.
// Showing also wakes scripts that are disabled, but onEnable waits until they are enabled.
void World::enableSubtree(GameObject& root, bool enable) {
  // The hooks called below may show or hide more: the outermost call reuses the member lists,
  // nested ones get their own.
  std::vector<GameObject*> localObjects;
  std::vector<SlotId> localBehaviours;
  const bool outermost = subtreeDepth_ == 0;
  std::vector<GameObject*>& objects = outermost ? subtreeObjects_ : localObjects;
  std::vector<SlotId>& behaviours = outermost ? subtreeBehaviours_ : localBehaviours;
  objects.clear();
  behaviours.clear();
  ++subtreeDepth_;
  // A child whose own flag is off was inactive before and stays so, so its whole branch is left
  // out.
  collectSubtree(root, true, objects);
  for (GameObject* o : objects)
    for (auto& c : o->components_)
      if (dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(c->id());
  // Hooks may destroy components or add new ones, which would upset a walk over the objects
  // themselves. Handles are gathered first and resolved one at a time; one destroyed meanwhile
  // resolves to null and is skipped.
  for (SlotId id : behaviours) {
    auto* b = static_cast<Behaviour*>(resolveComponent(id));
    if (!b || !b->object().live_) continue;
    if (enable) {
      // An earlier hook in this loop may have hidden the object again.
      if (!b->object().activeInHierarchy()) continue;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
      }
      if (b->enabled() && !b->enabledSeen_ && !b->destroyed()) {
        b->enabledSeen_ = true;
        b->onEnable();
      }
    } else if (b->enabledSeen_) {
      b->enabledSeen_ = false;
      b->onDisable();
    }
  }
  --subtreeDepth_;
}

// The caller passes the state from before the change. Switching a child under a hidden parent
// leaves its state in the hierarchy as it was, so no hook runs.
void World::setActiveChanged(GameObject& o, bool wasActiveInHierarchy) {
  ++changeStamp_;
  const bool now = o.activeInHierarchy();
  if (now != wasActiveInHierarchy && o.live_) enableSubtree(o, now);
}

void World::activateNew(ObjectRef root) {
  GameObject* r = root.get();
  if (!r) return;
  if (deferredActivation_) {  // a scene being built beside the running one wakes later
    deferredActivation_->push_back(root);
    return;
  }
  std::vector<GameObject*> all;
  collectSubtree(*r, false, all);
  // Every object is made live before the first hook runs, because enableSubtree() passes over
  // those that are not. Hidden ones are included, so that showing them later wakes them.
  for (GameObject* o : all) o->live_ = true;
  if (r->activeInHierarchy()) enableSubtree(*r, true);
}

// The flag is set after the hooks, so during onDisable and onDestroy the component's handle still
// resolves. A script that never woke gets no onDestroy.
void World::markComponentDestroyed(Component& c) {
  if (c.destroyed_) return;
  ++changeStamp_;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    if (b->enabledSeen_) {
      b->enabledSeen_ = false;
      b->onDisable();
    }
    if (b->awoken_) b->onDestroy();
  }
  if (auto* a = dynamic_cast<AudioPlayer*>(&c)) a->stop();
  c.destroyed_ = true;
  anyDestroyed_ = true;
}

void World::markDestroyed(GameObject& o) {
  if (o.destroyed_) return;
  // Children go first, so their hooks run while the parent can still be resolved.
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (GameObject* c = o.children_[i].get()) markDestroyed(*c);
  for (auto& c : o.components_) markComponentDestroyed(*c);
  o.destroyed_ = true;
  if (pressed_ == o.ref()) pressed_ = {};
  anyDestroyed_ = true;
}

// Only marks and unlinks. The memory stays until freeDestroyed(), so pointers held by code further
// up the call stack remain valid for now, though handles already resolve to null.
void World::destroy(ObjectRef object) {
  GameObject* o = object.get();
  if (!o) return;
  markDestroyed(*o);
  // Leave the tree at once so walks and lists no longer see it.
  auto& list = o->parent_ ? o->parent_->children_ : roots_;
  // Only the top object is taken from a list. Its descendants stay attached to it, but no walk
  // from the roots reaches them any more.
  list.erase(std::remove(list.begin(), list.end(), o->ref()), list.end());
  orderDirty_ = true;
}

void World::destroyComponent(Component& component) {
  markComponentDestroyed(component);
}

void World::freeDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // Reads the component and its object, so the lists must be pruned before anything below is
  // released.
  auto gone = [](const Component* c) { return c->destroyed() || c->object().destroyed(); };
  std::erase_if(behaviours_, gone);
  std::erase_if(pendingStart_, gone);
  std::erase_if(colliders_, gone);
  std::erase_if(animated_, gone);
  auto freeComponentSlot = [this](Component& c) {
    ComponentSlot& slot = componentSlots_[c.id_.index];
    slot.component = nullptr;
    // Makes every handle given out for this slot stale before the index can be used again.
    ++slot.generation;
    ++componentsStamp_;
    freeComponents_.push_back(c.id_.index);
  };
  for (uint32_t i = 1; i < objectSlots_.size(); ++i) {
    ObjectSlot& slot = objectSlots_[i];
    if (!slot.object) continue;
    if (slot.object->destroyed_) {
      // Must come before the reset: it reads the id from each component, and the reset destroys
      // them.
      for (auto& c : slot.object->components_) freeComponentSlot(*c);
      slot.object.reset();
      ++slot.generation;
      freeObjects_.push_back(i);
      continue;
    }
    auto& comps = slot.object->components_;
    if (std::any_of(comps.begin(), comps.end(), [](auto& c) { return c->destroyed_; })) {
      // The slots are released first, because after the erase the ids are gone.
      for (auto& c : comps)
        if (c->destroyed_) freeComponentSlot(*c);
      comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->destroyed_; }),
                  comps.end());
    }
  }
}

// Numbers the tree depth first. Roots and children are pushed in reverse so that the first comes
// off the stack first: roots A (children B, C) and D are numbered A 1, B 2, C 3, D 4.
void World::ensureOrder() const {
  if (!orderDirty_) return;
  orderDirty_ = false;
  uint64_t next = 0;
  // Renumbering calls nothing back, so one member stack serves every call.
  std::vector<const GameObject*>& stack = orderStack_;
  stack.clear();
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    if (const GameObject* r = it->get()) stack.push_back(r);
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    const_cast<GameObject*>(o)->serial_ = ++next;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
      if (const GameObject* c = it->get()) stack.push_back(c);
  }
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  walk(fn);
}

// Each step takes the first sibling with the name and never goes back. With two roots named "A",
// where only the second has a child "B", "A/B" finds nothing. An empty path gives an empty handle,
// and "A/" gives A.
ObjectRef World::findPath(std::string_view path) const {
  const GameObject* current = nullptr;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    // Without a slash the length is npos, and substr then takes the whole rest as the last name.
    const std::string_view part = path.substr(0, slash);
    const auto& list = current ? current->children_ : roots_;
    const GameObject* next = nullptr;
    for (const ObjectRef& r : list) {
      const GameObject* o = r.get();
      if (o && o->name_ == part) {
        next = o;
        break;
      }
    }
    if (!next) return {};
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current ? current->ref() : ObjectRef{};
}

std::vector<ObjectRef> World::findByTag(std::string_view tag) const {
  std::vector<ObjectRef> out;
  walk([&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(o.ref());
  });
  return out;
}

ObjectRef World::instantiate(const Prefab& prefab, ObjectRef parent) {
  if (!prefabBuilder_) {
    log_.warn("instantiate: no template \"" + prefab.name + "\"");
    return {};
  }
  return prefabBuilder_(*this, prefab, parent);
}

bool World::isUI(const GameObject& o) const {
  for (const GameObject* q = &o; q; q = q->parent_.get())
    if (q->get<Canvas>()) return true;
  return false;
}

// --- Messages ------------------------------------------------------------------------------

bool World::callMethod(Behaviour& b, std::string_view method, std::optional<int32_t> arg) {
  // The script's reflect() presents its methods to the dispatcher. `done` starts false, and its
  // value afterwards tells the caller whether the method was found.
  MethodCall call{&b, method, arg, std::nullopt, false};
  MethodDispatch dispatch(call);
  b.reflect(dispatch);
  return call.done;
}

bool World::callTextMethod(Behaviour& b, std::string_view method, std::string_view text) {
  MethodCall call{&b, method, std::nullopt, text, false};
  MethodDispatch dispatch(call);
  b.reflect(dispatch);
  return call.done;
}

bool World::sendTextMessage(ObjectRef target, std::string_view method, const std::string& text) {
  GameObject* o = target.get();
  if (!o) return false;
  // Handles are collected before the first call, because a method may destroy or add components on
  // this same object. Scripts added during the calls do not get this message.
  std::vector<SlotId> ids;
  for (auto& c : o->components_)
    if (dynamic_cast<Behaviour*>(c.get()) && !c->destroyed_) ids.push_back(c->id());
  bool any = false;
  for (SlotId id : ids)
    if (auto* b = static_cast<Behaviour*>(resolveComponent(id)))
      any = callTextMethod(*b, method, text) || any;
  return any;
}

// Neither the script's enabled flag nor the object's visibility is tested, so disabled scripts and
// hidden objects receive messages too.
bool World::sendMessage(ObjectRef target, std::string_view method,
                        std::optional<int32_t> argument) {
  GameObject* o = target.get();
  if (!o) return false;
  std::vector<SlotId> ids;
  for (auto& c : o->components_)
    if (dynamic_cast<Behaviour*>(c.get()) && !c->destroyed_) ids.push_back(c->id());
  bool any = false;
  // The call stands left of `||` in the loop body so that every script runs; the other way round,
  // the first success would skip the rest.
  for (SlotId id : ids)
    if (auto* b = static_cast<Behaviour*>(resolveComponent(id)))
      any = callMethod(*b, method, argument) || any;
  return any;
}

// --- Scenes --------------------------------------------------------------------------------

bool World::sceneAvailable(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge index. An empty entry
  // holds a place in the build index without having a scene.
  return index >= 0 && static_cast<size_t>(index) < project_.scenes.size() &&
         !project_.scenes[static_cast<size_t>(index)].empty();
}

void World::loadScene(int index) {
  if (!sceneAvailable(index)) {
    log_.warn("scene " + std::to_string(index) + " is not in the build; staying here");
    return;
  }
  // Only notes the request. A second call before the load happens replaces the first.
  pendingScene_ = index;
}

void World::destroyAllButKept() {
  // A copy, because destroy() erases from roots_ during the loop. Only a root's own kept flag
  // counts; its children go or stay with it.
  const std::vector<ObjectRef> roots = roots_;
  for (const ObjectRef& r : roots)
    if (GameObject* o = r.get(); o && !o->kept_) destroy(r);
  pressed_ = {};
  pressedButton_ = {};
  dropUnkeptTimed();
}

// The new scene is built beside the running one, still asleep; only when it built without an
// error does the running scene go and the new one wake. A scene that fails leaves the game where
// it was, with the loader's errors (file and place) in the log.
void World::applyPendingLoad() {
  // While the gate says no, the request stays pending and is asked about again on the next call.
  if (!pendingScene_ || (sceneGate_ && !sceneGate_(*pendingScene_))) return;
  const int index = *pendingScene_;
  // Cleared before building, so a loadScene() made by the builder or by a waking script is kept
  // for the next call instead of being wiped.
  pendingScene_.reset();
  // Without a builder the old scene still goes and the index is still recorded, but the load
  // counts as failed.
  if (!sceneBuilder_) {
    destroyAllButKept();
    freeDestroyed();
    activeScene_ = index;
    lastLoadFailed_ = true;
    log_.warn("no scene loader installed");
    log_.trace(LogKind::Scene, std::to_string(index));
    return;
  }
  // Noted before the build, since afterwards roots_ holds the old and the new roots together.
  std::vector<ObjectRef> running;
  for (const ObjectRef& r : roots_)
    if (GameObject* o = r.get(); o && !o->kept_) running.push_back(r);
  const bool first = activeScene_ < 0 && running.empty();
  // While this is set, activateNew() queues roots here instead of waking them.
  deferredActivation_.emplace();
  const bool built = sceneBuilder_(*this, index);
  std::vector<ObjectRef> arrived = std::move(*deferredActivation_);
  // Must be emptied before the activateNew() calls further down, or they would queue the roots
  // again.
  deferredActivation_.reset();
  lastLoadFailed_ = !built;
  if (!built) {
    // Takes away what was built so far; the running scene has not been touched yet.
    for (const ObjectRef& r : arrived) destroy(r);
    freeDestroyed();
    if (first) {
      activeScene_ = index;  // nothing ran before: the game has no scene to stay in
      log_.warn("scene " + std::to_string(index) + " failed to load");
      log_.trace(LogKind::Scene, std::to_string(index));
    } else {
      log_.warn("scene " + std::to_string(index) + " failed to load; staying in scene " +
                std::to_string(activeScene_));
    }
    return;
  }
  for (const ObjectRef& r : running) destroy(r);
  pressed_ = {};
  pressedButton_ = {};
  // Runs before the new scene wakes, so tweens and timers started by its awake() and onEnable()
  // survive.
  dropUnkeptTimed();
  freeDestroyed();
  // Set before the hooks, so scripts that ask for the active scene while waking get the new index.
  activeScene_ = index;
  for (const ObjectRef& r : arrived) activateNew(r);
  log_.trace(LogKind::Scene, std::to_string(index));
}

}  // namespace fb
