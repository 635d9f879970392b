#include "levels/drone/collision_drone.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"

namespace fb::drone {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;
constexpr int32_t kOldParts = 4;
constexpr int32_t kNewParts = 4;
constexpr float kRustFadeStep = 0.02f;
constexpr float kBufferFadeStep = 0.2f;

constexpr Vec3 kTakenAway{-14.45f, 2.52f, 0};  // off the screen to the left
constexpr Vec3 kNewPartIn{13.79f, -2.62f, 0};
constexpr Vec3 kOnThisPlace{0, 0, 0};
constexpr Vec3 kLensOn{0.07f, -0.06f, 0};
constexpr Vec3 kProtectorOn{-15.77f, 1.1f, 0};
constexpr Vec3 kInjectorIn{6.39f, -2.76f, 0};
constexpr Vec3 kRustRemoverAway{13.05f, 0, 0};
constexpr Vec3 kBufferIn{7.55f, -2.58f, 0};
constexpr Vec3 kBufferAway{14.46f, -3.68f, 0};
constexpr Vec3 kBufferedLensReady{-8.74f, -1.32f, 0};
constexpr Vec3 kTrayIn{8.34f, 0, 0};
}  // namespace

void CollisionDrone::reflect(Reflect& r) {
  DropTarget::reflect(r);
  r.method("NewTray", &CollisionDrone::NewTray);
  r.method("NewTrayMore", &CollisionDrone::NewTrayMore);
}

void CollisionDrone::enterReactions(DraggableItem& item) {
  if (!controller()) return;
  switch (item.itemWorking) {
    case ItemWorking::collision:
      collision(item);
      break;
    case ItemWorking::NewPartsColl:
      NewPartsColl(item);
      break;
    case ItemWorking::NewLensCollider:
      NewLensCollider(item);
      break;
    case ItemWorking::NewProColl:
      NewProColl(item);
      break;
    default:
      break;
  }
}

// The cover or an old part is taken off the screen. This spot stays open and counts only
// itself; at the fourth the new parts' places open and the first new part slides in.
void CollisionDrone::collision(DraggableItem& item) {
  DroneManager& m = *controller();
  const ObjectRef old = item.object().ref();
  gameLog(item.object().name());
  ChangeLayer(spriteOf(item), kLayerDelay);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(old, kTakenAway, kMoveSeconds).onStart(playBackSwipe);
  ++completedTask;
  if (completedTask < kOldParts) return;
  // The same slide starts once for every place, each with its own swipe.
  for (const ObjectRef& place : m.NewTrayColl) {
    setColliderEnabled(place, true, "NewTrayColl");
    bringNewPart(0);
  }
}

void CollisionDrone::bringNewPart(size_t index) {
  const DroneManager& m = *controller();
  if (index >= m.newMoreColl.size()) {
    world().log().warn("newMoreColl has no part " + std::to_string(index));
    return;
  }
  moveLocal(m.newMoreColl[index], kNewPartIn, kMoveSeconds).onStart(playBackSwipe);
}

// A new part goes onto its own place; each one brings the next in, and the fourth opens the
// front switch.
void CollisionDrone::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  DroneManager& m = *controller();
  const ObjectRef part = item.object().ref();
  const Ref<Sprite> partSprite = spriteOf(item);
  lockItemAnyCollider(item);
  setAnimatorEnabled(object().ref(), false, "new part's place");
  part->setParent(object().ref());
  ChangeLayer(partSprite, kLayerDelay);
  moveLocal(part, kOnThisPlace, kMoveSeconds).onComplete(playPlaced);
  setSpriteVisible(object().ref(), false, "new part's place");
  closeThisTarget();
  countGroup(m.NewTrayColl);
  const int32_t n = completedTask;
  if (n >= 0 && static_cast<size_t>(n) < m.NewTrayColl.size()) bringNewPart(static_cast<size_t>(n));
  if (n >= kNewParts) {
    show(m.indicator, "indicator");
    setColliderEnabled(m.switchFront, true, "switchFront");
  }
}

// The new lens goes onto its mount; then the objects of CollNailTray open.
void CollisionDrone::NewLensCollider(DraggableItem& item) {
  DroneManager& m = *controller();
  const ObjectRef lens = item.object().ref();
  restoreItemOrder(item);
  hide(m.indicator, "indicator");
  lockItem(item);
  moveLocal(lens, kLensOn, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](DroneManager& level) {
        for (const ObjectRef& o : level.CollNailTray) {
          setColliderEnabled(o, true, "CollNailTray");
          setAnimatorEnabled(o, true, "CollNailTray");
        }
      }));
  closeThisTarget();
}

// The protector goes on; the grease injector slides in, and once it is there the rust patches
// open. This place stays open.
void CollisionDrone::NewProColl(DraggableItem& item) {
  DroneManager& m = *controller();
  const ObjectRef protector = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  lockItem(item);
  moveLocal(protector, kProtectorOn, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([this](DroneManager& level) {
        moveWorld(level.inject, kInjectorIn, kMoveSeconds)
            .onStart(playBackSwipe)
            .onComplete(withLevel([](DroneManager& again) {
              enableColliders(again.BrokenTrayParts, "BrokenTrayParts");
            }));
      }));
}

void CollisionDrone::stayReactions(GameObject& /*staying*/, DraggableItem* item) {
  if (!item || !controller()) return;
  switch (item->itemWorking) {
    case ItemWorking::Rust:
      Rust(*item);
      break;
    case ItemWorking::BufferGrunch:
      BufferGrunch(*item);
      break;
    default:
      break;
  }
}

// The remover eats a rust patch away; after the last one it flies off and the buffer comes in,
// and once the buffer is there the scratched areas open.
void CollisionDrone::Rust(DraggableItem& tool) {
  DroneManager& m = *controller();
  fadeOut(
      tool, kRustFadeStep,
      [this, &m] {
        setAnimatorEnabled(object().ref(), false, "rust patch");
        countGroup(m.BrokenTrayParts);
      },
      [this, &tool, &m] {
        const ObjectRef remover = tool.object().ref();
        lockItemColliderKept(tool);
        moveWorld(remover, kRustRemoverAway, kMoveSeconds)
            .onStart(playBackSwipe)
            .onComplete(withLevel([this](DroneManager& level) {
              moveWorld(level.buffer, kBufferIn, kMoveSeconds)
                  .onComplete(withLevel([](DroneManager& again) {
                    enableColliders(again.bufferGrunches, "bufferGrunches");
                  }));
            }));
        hide(m.indicator, "indicator");
      });
}

// The buffer polishes a scratched area away; after the last one it is put aside without a
// sound, and once it is off the new lens comes in and it and its place open.
void CollisionDrone::BufferGrunch(DraggableItem& tool) {
  DroneManager& m = *controller();
  fadeOut(
      tool, kBufferFadeStep,
      [this, &m] {
        setAnimatorEnabled(object().ref(), false, "scratched area");
        countGroup(m.bufferGrunches);
      },
      [this, &tool] {
        const ObjectRef buffer = tool.object().ref();
        lockItemColliderKept(tool);
        moveWorld(buffer, kBufferAway, kMoveSeconds)
            .onComplete(withLevel([this](DroneManager& level) {
              // A lens already on its mount (greased in first) stays there.
              if (level.newLensInPlace()) return;
              moveLocal(level.newLens, kBufferedLensReady, kMoveSeconds)
                  .onComplete(withLevel([](DroneManager& again) {
                    setColliderEnabled(again.newLens, true, "newLens");
                    setColliderEnabled(again.newLensCOll, true, "newLensCOll");
                  }));
            }));
      });
}

void CollisionDrone::NewTray() {
  if (DroneManager* m = controller()) moveLocal(m->newTray, kTrayIn, kMoveSeconds);
}

void CollisionDrone::NewTrayMore() {
  if (DroneManager* m = controller()) moveLocal(m->newbrokenMoreTray, kTrayIn, kMoveSeconds);
}

}  // namespace fb::drone
