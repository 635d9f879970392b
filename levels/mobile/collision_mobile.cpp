#include "levels/mobile/collision_mobile.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"

namespace fb::mobile {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;

constexpr Vec3 kProtectorOnScreen{0, -0.68f, 0};
constexpr Vec3 kDisplayAway{-18.9f, -0.03f, 0};  // off the screen to the left
constexpr Vec3 kCoverAway{-16.09f, 0, 0};
constexpr Vec3 kTrayOut{16.74f, -0.45f, 0};
constexpr Vec3 kNewTrayIn{7.33f, -0.45f, 0};
constexpr Vec3 kOldBatteryAway{-14.92f, 0.8f, 0};
constexpr Vec3 kNewBatteryReady{6.45f, 3.66f, 0};
constexpr Vec3 kNewBatteryIn{-1.93f, 0.8f, 0};
constexpr Vec3 kBackSideOn{0.01f, 0, 0};
}  // namespace

void CollisionMobile::reflect(Reflect& r) {
  DropTarget::reflect(r);
}

void CollisionMobile::enterReactions(DraggableItem& item) {
  if (!controller()) return;
  switch (item.itemWorking) {
    case ItemWorking::NewProColl:
      NewProColl(item);
      break;
    case ItemWorking::DisplayColl:
      DisplayColl(item);
      break;
    case ItemWorking::collision:
      collision(item);
      break;
    case ItemWorking::BrokenTrayParts:
      BrokenTrayParts(item);
      break;
    case ItemWorking::NewPartsColl:
      NewPartsColl(item);
      break;
    case ItemWorking::NewLensCollider:
      NewLensCollider(item);
      break;
    case ItemWorking::NewBatteryColl:
      NewBatteryColl(item);
      break;
    default:
      break;
  }
}

// The new protector goes onto the screen; its first tab can be pulled once it is there.
void CollisionMobile::NewProColl(DraggableItem& item) {
  const ObjectRef film = item.object().ref();
  restoreItemOrder(item);
  lockItem(item);
  hide(controller()->smallArrowRight, "smallArrowRight");  // locked while held: no release
  moveWorld(film, kProtectorOnScreen, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](MOBILEManager& level) {
        setColliderEnabled(level.newFirsstColl, true, "newFirsstColl");
      }));
  closeThisTarget();
}

// The display comes off and goes aside; the broken parts underneath wake when it is away.
void CollisionMobile::DisplayColl(DraggableItem& item) {
  MOBILEManager& m = *controller();
  const ObjectRef display = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(display, kDisplayAway, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](MOBILEManager& level) { activateBrokenParts(level.BrokenParts); }));
  closeThisTarget();
}

// A cover comes off without a sound; the broken parts wake at once.
void CollisionMobile::collision(DraggableItem& item) {
  MOBILEManager& m = *controller();
  const ObjectRef cover = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(cover, kCoverAway, kMoveSeconds);
  closeThisTarget();
  ++completedTask;
  activateBrokenParts(m.BrokenParts);
}

// A broken part goes into its own slot of the parts tray and travels with the tray.
void CollisionMobile::BrokenTrayParts(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  MOBILEManager& m = *controller();
  ChangeLayer(spriteOf(item), kLayerDelay);
  putIntoTray(item, m.tray, m.BrokenTrayParts).onComplete(playPlaced);
  DelayNewParts();
}

// A new part goes onto its place on the board.
void CollisionMobile::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  MOBILEManager& m = *controller();
  ChangeLayer(spriteOf(item), kLayerDelay);
  putOntoSpot(item, m.tray, m.CollNailTray).onStart(playPlaced);
  PutBackDisplay();
}

// The old battery goes aside and the new battery comes in.
void CollisionMobile::NewLensCollider(DraggableItem& item) {
  MOBILEManager& m = *controller();
  const ObjectRef old = item.object().ref();
  restoreItemOrder(item);
  gameLog("new display");
  hide(m.ArrowIndicator, "ArrowIndicator");
  lockItem(item);
  moveLocal(old, kOldBatteryAway, kMoveSeconds).onComplete(withLevel([this](MOBILEManager& level) {
    moveWorld(level.newBattery, kNewBatteryReady, kMoveSeconds).onStart(playBackSwipe);
  }));
  closeThisTarget();
}

// The new battery goes in; the back side closes the phone and the photo switch opens.
void CollisionMobile::NewBatteryColl(DraggableItem& item) {
  MOBILEManager& m = *controller();
  const ObjectRef fresh = item.object().ref();
  restoreItemOrder(item);
  gameLog("new display");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveLocal(fresh, kNewBatteryIn, kMoveSeconds).onComplete(withLevel([this](MOBILEManager& level) {
    moveLocal(level.backSide, kBackSideOn, kMoveSeconds)
        .onComplete(withLevel([](MOBILEManager& again) {
          setColliderEnabled(again.SwitchPhoto, true, "SwitchPhoto");
          show(again.indicator, "indicator");
        }));
  }));
  closeThisTarget();
}

void CollisionMobile::DelayNewParts() {
  completionCheck(withLevel([this](MOBILEManager& m) {
    playTaskComplete(m.EndParticle);
    swapTrays(m.tray, kTrayOut, m.newtray, kNewTrayIn,
              withLevel([](MOBILEManager& level) { enableColliders(level.NewTray, "NewTray"); }));
    // The new parts' places open at once; the parts themselves once their tray is in.
    enableColliders(m.NewTrayColl, "NewTrayColl");
  }));
}

void CollisionMobile::PutBackDisplay() {
  completionCheck(withLevel([this](MOBILEManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.newtray, kTrayOut, kMoveSeconds).onComplete(withLevel([](MOBILEManager& level) {
      setAnimatorEnabled(level.battery, true, "battery");
      setColliderEnabled(level.battery, true, "battery");
      setColliderEnabled(level.batterColl, true, "batterColl");
    }));
  }));
}

}  // namespace fb::mobile
