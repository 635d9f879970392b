#pragma once
// The world: every object and component, game time and the frame order, tweens, timed calls,
// named messages, pointer input, trigger areas, the camera and UI canvas, scenes and services.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/behaviour.h"
#include "platform/broadphase.h"
#include "platform/components.h"
#include "platform/frame_profile.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace fb {

class Store;
class Adverts;
class AppServices;
struct AnimationClip;
struct WorldFallbacks;

// Orthographic camera: half-height 5 world units; the aspect ratio is set by the scenes.
// Screen coordinates are pixels of the window's framebuffer, origin top-left, y down.
struct Camera {
  float halfHeight = 5.0f;
  float aspect = 1.7708334f;
  Rect viewport{0, 0, 1700, 960};  // letterboxed area of the screen, in screen pixels

  Vec2 screenToWorld(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const;
  float halfWidth() const { return halfHeight * aspect; }
  Rect visibleWorld() const { return {-halfWidth(), -halfHeight, halfWidth(), halfHeight}; }
};

// The UI canvas: reference resolution 1920 x 1084, centre origin, y up, scaled to the viewport.
struct CanvasSpace {
  static constexpr float kWidth = 1920, kHeight = 1084;
  static Vec2 screenToCanvas(const Camera& cam, Vec2 screen);
  static Vec2 canvasToScreen(const Camera& cam, Vec2 canvas);
};

// The pointer and keys as the device layer saw them this frame.
struct InputState {
  bool pointerDown = false;
  Vec2 pointer;  // screen pixels
  bool backKey = false;
};

// One sprite atlas image: which atlas page and where.
struct AtlasImage {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;  // pixels on the page
};

// Project-wide settings from content: the scene build index and the draw layer order.
struct ProjectConfig {
  std::vector<std::string> scenes;  // index -> scene file (relative to the content folder)
  std::vector<std::string> layers;  // back to front
  int layerRank(std::string_view layer) const;
};

struct Services {
  Store* store = nullptr;
  Adverts* adverts = nullptr;
  AppServices* app = nullptr;
  AudioDevice* audio = nullptr;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that handles resolve against (the most recently made one that is still alive).
  static World& current();
  static bool hasCurrent();

  Log& log() { return log_; }
  Camera& camera() { return camera_; }
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  ProjectConfig& project() { return project_; }
  AudioLibrary& audioLibrary() { return audioLibrary_; }
  std::unordered_map<std::string, AtlasImage>& atlas() { return atlas_; }
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>>& animations() {
    return animations_;
  }

  void setServices(Services s) { services_ = s; }
  Store& store();  // writes are traced as "store key=value"
  Adverts& adverts();
  AppServices& app();
  AudioDevice& audio();

  // --- Objects
  ObjectRef create(std::string name, ObjectRef parent = {});
  void destroy(ObjectRef object);  // marks at once; freed at the end of the frame
  void destroyComponent(Component& component);
  GameObject* resolve(SlotId id) const;
  Component* resolveComponent(SlotId id) const;
  // Root objects in scene order.
  const std::vector<ObjectRef>& roots() const { return roots_; }
  // Find by path from the scene root ("Camera Body/Back Cover").
  ObjectRef findPath(std::string_view path) const;
  std::vector<ObjectRef> findByTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const;  // the first live one, in scene order
  template <class T>
  std::vector<T*> findObjectsOfType() const;
  // Depth-first walk of every live object, roots in order.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  ObjectRef instantiate(const Prefab& prefab, ObjectRef parent = {});
  // The loader installs how prefabs are built.
  void setPrefabBuilder(std::function<ObjectRef(World&, const Prefab&, ObjectRef)> builder) {
    prefabBuilder_ = std::move(builder);
  }
  // While a BuildScope lives, new objects are not live: no hooks run for them until
  // activateNew() (the loader builds a whole scene, resolves references, then activates it).
  class BuildScope {
   public:
    explicit BuildScope(World& w) : world_(w) { ++world_.buildDepth_; }
    ~BuildScope() { --world_.buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };
  // Makes a freshly built subtree live: awake and onEnable run for its active behaviours, in
  // scene order. Start runs before their first update.
  void activateNew(ObjectRef root);
  // Recomputes the depth-first serial numbers of objects if the tree changed.
  void ensureOrder() const;

  // --- Scenes
  // Loads scene `index` at the end of this frame: every object not kept across loads is
  // destroyed with its tweens and timers, then the scene is built.
  void loadScene(int index);
  int activeScene() const { return activeScene_; }
  // Has scene `index` a file in the build index? Loading one that has not is refused.
  bool sceneAvailable(int index) const;
  // Builds scene `index` into this world (the scene loader installs it).
  void setSceneBuilder(std::function<bool(World&, int)> builder) {
    sceneBuilder_ = std::move(builder);
  }
  // Performs a pending scene load now (front ends call it at boot).
  void applyPendingLoad();
  // While it answers false for the scene a load is pending for, the load waits and the running
  // scene goes on: the web build draws a scene's art in the browser first.
  void setSceneGate(std::function<bool(int)> ready) { sceneGate_ = std::move(ready); }
  // Did the most recent scene load fail to build (its file had errors)?
  bool lastLoadFailed() const { return lastLoadFailed_; }

  // --- Time
  // One frame: physics steps, pointer events, updates, tweens, timed calls, animation,
  // destruction. realSeconds is clamped to maxFrameDelta.
  void frame(float realSeconds);
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s; }
  double gameTime() const { return gameTime_; }
  double realTime() const { return realTime_; }
  float deltaTime() const { return gameDelta_; }
  uint64_t frameCount() const { return frameCount_; }
  static constexpr float kFixedStep = 0.02f;
  // One fixed physics step on its own (benchmarks and tools; frame() runs them itself).
  void stepPhysics() { physicsStep(); }
  float maxFrameDelta = 0.1f;
  // The time each stage of frame() took; switched off until profile().enabled is set.
  FrameProfile& profile() { return profile_; }

  // --- Tweens (owner: as for timed calls)
  TweenBuilder tween(TweenKind kind, ObjectRef target, Vec3 to, float seconds, SlotId owner = {});
  size_t runningTweens() const;

  // --- Timed calls (game time). `owner` is the component (usually a behaviour) they belong
  // to: when it is destroyed they are dropped; with no owner they end at the next scene load.
  uint32_t schedule(SlotId owner, float seconds, std::function<void()> fn);
  void invoke(Behaviour& b, std::string_view method, float seconds);
  size_t pendingCalls() const;

  // --- Named messages: every live script on the object with the method runs it.
  bool sendMessage(ObjectRef target, std::string_view method,
                   std::optional<int32_t> argument = std::nullopt);
  static bool callMethod(Behaviour& b, std::string_view method, std::optional<int32_t> arg);
  // The same with a text argument, for methods that take a name.
  bool sendTextMessage(ObjectRef target, std::string_view method, const std::string& text);
  static bool callTextMethod(Behaviour& b, std::string_view method, std::string_view text);

  // --- Pointer: what is under a screen point (the object a press there would reach).
  ObjectRef pointerTarget(Vec2 screen) const;
  ObjectRef pressedObject() const { return pressed_; }
  // Is this UI object (under the canvas)?
  bool isUI(const GameObject& o) const;
  Rect uiBounds(const GameObject& o) const;  // canvas units

  // --- Trigger areas
  // Who is a drop target and what it accepts: filled in by the game layer so that tools like
  // the simulator can find where an item belongs.
  struct DropInfo {
    std::function<bool(const GameObject& target)> isOpenTarget;
    std::function<bool(const GameObject& target, const GameObject& item)> accepts;
    std::function<bool(const GameObject& item)> isItem;
  };
  DropInfo& dropInfo() { return dropInfo_; }

  // Internal (components and handles use these).
  void componentEnabledChanged(Component& c);
  void attachComponent(GameObject& o, Component& c);
  void noteTweenOption(uint32_t id, uint32_t index, float delay);
  void setTweenStart(uint32_t id, uint32_t index, std::function<void()> fn);
  void setTweenComplete(uint32_t id, uint32_t index, std::function<void()> fn);
  void setActiveChanged(GameObject& o, bool wasActiveInHierarchy);

 private:
  friend class GameObject;
  struct Tween;
  struct TweenCalls;
  struct Timer;
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;  // owned by its object
    uint32_t generation = 1;
  };

  // Depth-first walk of the live tree without allocating (after the first frames).
  template <class Fn>
  void walk(Fn&& fn) const;
  template <class Fn>
  void stage(FrameProfile::Stage which, Fn&& run) {
    StageTimer timer(profile_, which);
    run();
  }
  void runPhysicsSteps();
  void physicsStep();
  void refreshSweep();
  void findTriggerPairs();
  const std::vector<SlotId>& triggerScripts(Collider& trigger);
  void dispatchPointer();
  void runStarts();
  void runUpdates();
  void runTweens();
  void runTimers();
  void runAnimations(float gameDt);
  void freeDestroyed();
  void renumber();
  void enableSubtree(GameObject& o, bool enable);
  void markDestroyed(GameObject& o);
  void markComponentDestroyed(Component& c);
  void destroyAllButKept();
  void dropUnkeptTimed();
  bool ownerAlive(SlotId owner) const;
  Tween* findTween(uint32_t id, uint32_t index);
  Sprite* tweenSprite(Tween& t, GameObject& o);

  Log log_;
  Camera camera_;
  InputState input_;
  InputState previousInput_;
  ProjectConfig project_;
  AudioLibrary audioLibrary_;
  std::unordered_map<std::string, AtlasImage> atlas_;
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> animations_;
  Services services_;
  std::unique_ptr<Store> traceStore_;
  std::unique_ptr<WorldFallbacks> fallbacks_;

  std::vector<ObjectSlot> objectSlots_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<uint32_t> freeComponents_;
  std::vector<ObjectRef> roots_;
  mutable bool orderDirty_ = true;
  int buildDepth_ = 0;
  uint32_t colliderSerial_ = 0;
  std::vector<Behaviour*> scratchBehaviours_;
  // Live components by kind, in creation order (entries are dropped when freed).
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Collider*> colliders_;
  std::vector<Component*> animated_;
  std::vector<Collider*> scratchColliders_;
  // The trigger pass: live colliders in creation order, their boxes, and each step's overlaps.
  struct SweepEntry {
    Rect box;
    Collider* collider;
    GameObject* object;
    bool trigger;
    bool boxShape;  // its bounds are its shape
  };
  struct TriggerHit {
    uint64_t key;  // trigger's serial, then the other's: the order events are given in
    SlotId trigger, other;
  };
  std::vector<Collider*> sweepColliders_;
  std::vector<SweepEntry> sweep_;
  std::vector<BroadphaseBox> broadphaseBoxes_;  // by sweep_ entry
  Broadphase broadphase_;
  std::vector<TriggerHit> hits_;
  std::vector<uint64_t> pairs_;  // last step's keys, sorted
  // Bumped whenever a component is added or freed: trigger script lists are made again.
  uint64_t componentsStamp_ = 1;
  std::vector<SlotId> scratchIds_;
  std::vector<SlotId> scratchAnimated_;
  mutable std::vector<GameObject*> walkStack_;
  mutable int walkDepth_ = 0;
  mutable std::vector<const GameObject*> orderStack_;
  std::vector<GameObject*> subtreeObjects_;
  std::vector<SlotId> subtreeBehaviours_;
  int subtreeDepth_ = 0;
  bool anyDestroyed_ = false;
  // Bumped whenever something is destroyed, enabled, disabled, shown or hidden: event loops
  // re-check their targets only when it moved.
  uint64_t changeStamp_ = 0;

  // By value: steady play makes and ends tweens without allocating. Their callbacks live apart,
  // at the same index, so the per-frame pass reads only what it moves; both stay in id order.
  std::vector<Tween> tweens_;
  std::vector<TweenCalls> tweenCalls_;
  uint32_t nextTweenId_ = 1;
  std::vector<Timer> timers_;
  uint32_t nextTimerId_ = 1;

  ObjectRef pressed_;
  SlotId pressedButton_;

  double gameTime_ = 0, realTime_ = 0, physicsAccumulator_ = 0;
  float timeScale_ = 1, gameDelta_ = 0;
  uint64_t frameCount_ = 0;
  int activeScene_ = -1;
  std::optional<int> pendingScene_;
  bool lastLoadFailed_ = false;
  // While a scene is built beside the running one: its roots, to wake once the old one is gone.
  std::optional<std::vector<ObjectRef>> deferredActivation_;
  std::function<bool(World&, int)> sceneBuilder_;
  std::function<bool(int)> sceneGate_;
  std::function<ObjectRef(World&, const Prefab&, ObjectRef)> prefabBuilder_;
  DropInfo dropInfo_;
  FrameProfile profile_;
  World* previous_ = nullptr;
  const uint32_t serial_;  // unique per world in the process; every handle made here carries it
};

template <class T>
T* World::findObjectOfType() const {
  T* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found) found = o.get<T>();
  });
  return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType() const {
  std::vector<T*> out;
  forEachObject([&](GameObject& o) {
    for (T* t : o.getAll<T>()) out.push_back(t);
  });
  return out;
}

// Inline: every tween, timed call and trigger event resolves its handles each frame.
inline GameObject* World::resolve(SlotId id) const {
  if (id.world != serial_ || id.index == 0 || id.index >= objectSlots_.size()) return nullptr;
  const ObjectSlot& slot = objectSlots_[id.index];
  if (slot.generation != id.generation || !slot.object || slot.object->destroyed_) return nullptr;
  return slot.object.get();
}

inline Component* World::resolveComponent(SlotId id) const {
  if (id.world != serial_ || id.index == 0 || id.index >= componentSlots_.size()) return nullptr;
  const ComponentSlot& slot = componentSlots_[id.index];
  if (slot.generation != id.generation || !slot.component || slot.component->destroyed_)
    return nullptr;
  return slot.component;
}

template <class T>
T* Ref<T>::get() const {
  if (id_.generation == 0 || !World::hasCurrent()) return nullptr;
  return dynamic_cast<T*>(World::current().resolveComponent(id_));
}

// Shorthand for game code: the world the game runs in.
inline World& world() {
  return World::current();
}

}  // namespace fb
