#include "levels/console/collision_game_console.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "shell/text_controller.h"

namespace fb::console {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;
constexpr float kNewTrayDelay = 1;

constexpr Vec3 kDiscardLeft{-16.09f, 0, 0};  // off screen to the left: back cover and old lens
constexpr Vec3 kDiscardRight{22.64f, 0, 0};  // off screen to the right: the new lens's cap
constexpr Vec3 kRedPlugged{-2.69f, 1.51f, 0};
constexpr Vec3 kBluePlugged{-2.7f, 0.85f, 0};
constexpr Vec3 kNewBackOn{0.02f, 0, 0};
constexpr Vec3 kNewLensIn{6.6f, -0.2f, 0};
constexpr Vec3 kNewProtectorOn{0.01f, -0.3f, 0};
constexpr Vec3 kTrayOut{15.55f, 0, 0};
constexpr Vec3 kNewTrayIn{8.34f, 0, 0};
constexpr Vec3 kTrayGone{20.53f, 0, 0};

FieldFlags mayStayEmpty() {
  FieldFlags flags;
  flags.optional = true;
  return flags;
}
}  // namespace

void CollisionGameConsole::reflect(Reflect& r) {
  DropTarget::reflect(r);
  r.field("ShowerParticles", ShowerParticles, mayStayEmpty());
  r.method("NewTray", &CollisionGameConsole::NewTray);
  r.method("NewTrayMore", &CollisionGameConsole::NewTrayMore);
}

void CollisionGameConsole::changeLayerOf(DraggableItem& item) {
  ChangeLayer(spriteOf(item), kLayerDelay);
}

void CollisionGameConsole::enterReactions(DraggableItem& item) {
  if (!controller()) return;
  switch (item.itemWorking) {
    case ItemWorking::collision:
      collision(item);
      break;
    case ItemWorking::BrokenTrayParts:
      BrokenTrayParts(item);
      break;
    case ItemWorking::NewPartsColl:
      NewPartsColl(item);
      break;
    case ItemWorking::RedColl:
      RedColl(item);
      break;
    case ItemWorking::BlueColl:
      BlueColl(item);
      break;
    case ItemWorking::NailTrayColl:
      NailTrayColl(item);
      break;
    case ItemWorking::LensColl:
      LensColl(item);
      break;
    case ItemWorking::NewLensCollider:
      NewLensCollider(item);
      break;
    case ItemWorking::NewProColl:
      NewProColl(item);
      break;
    case ItemWorking::brokenMoreColl:
      brokenMoreColl(item);
      break;
    case ItemWorking::NewMOreColl:
      NewMOreColl(item);
      break;
    default:
      break;
  }
}

// The back cover comes off and goes aside; the broken parts underneath start wobbling.
void CollisionGameConsole::collision(DraggableItem& item) {
  GameConsoleManager& m = *controller();
  const ObjectRef cover = item.object().ref();
  gameLog(item.object().name());
  changeLayerOf(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(cover, kDiscardLeft, kMoveSeconds).onStart(playBackSwipe);
  closeThisTarget();
  ++completedTask;
  activateBrokenParts(m.BrokenParts);
}

// A broken part goes into its own pocket of the parts tray and travels with the tray.
void CollisionGameConsole::BrokenTrayParts(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  GameConsoleManager& m = *controller();
  changeLayerOf(item);
  putIntoTray(item, m.tray, m.BrokenTrayParts).onComplete(playPlaced);
  DelayNewParts();
}

// A new part goes onto its place on the board.
void CollisionGameConsole::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  GameConsoleManager& m = *controller();
  changeLayerOf(item);
  putOntoSpot(item, m.tray, m.NewTrayColl).onStart(playPlaced);
  Buttons();
}

// The red wire's plug goes into its socket; the blue one can be taken next.
void CollisionGameConsole::RedColl(DraggableItem& item) {
  GameConsoleManager& m = *controller();
  const ObjectRef plug = item.object().ref();
  changeLayerOf(item);
  hide(m.smallArrow, "smallArrow");
  lockItem(item);
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  moveLocal(plug, kRedPlugged, kMoveSeconds).onComplete(withLevel([](GameConsoleManager& level) {
    playPlaced();
    show(level.upperWireArrow, "upperWireArrow");
  }));
  closeThisTarget();
  setColliderEnabled(m.blueEnd, true, "blueEnd");
}

// The blue wire's plug goes in; the new back slides over the finished inside.
void CollisionGameConsole::BlueColl(DraggableItem& item) {
  GameConsoleManager& m = *controller();
  const ObjectRef plug = item.object().ref();
  changeLayerOf(item);
  hide(m.upperWireArrow, "upperWireArrow");
  hide(m.smallLeftArrow, "smallLeftArrow");
  lockItem(item);
  moveLocal(plug, kBluePlugged, kMoveSeconds)
      .onComplete(withLevel([this](GameConsoleManager& level) {
        playPlaced();
        hide(level.upperWireArrow, "upperWireArrow");
        moveLocal(level.newBackMov, kNewBackOn, kMoveSeconds);
      }));
  closeThisTarget();
}

// A screw from the screw tray goes into its hole in the new back.
void CollisionGameConsole::NailTrayColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  GameConsoleManager& m = *controller();
  changeLayerOf(item);
  putOntoSpot(item, m.CameraInside, m.CollNailTray).onStart(playPlaced);
  NailsPlaced();
}

// The old lens comes off and goes aside; the new lens comes in with its cap on.
void CollisionGameConsole::LensColl(DraggableItem& item) {
  GameConsoleManager& m = *controller();
  const ObjectRef lens = item.object().ref();
  changeLayerOf(item);
  hide(m.camArrow, "camArrow");
  hide(m.camIndicator, "camIndicator");
  lockItem(item);
  moveWorld(lens, kDiscardLeft, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([this](GameConsoleManager& level) {
        moveWorld(level.newLens, kNewLensIn, kMoveSeconds).onStart(playBackSwipe);
      }));
  closeThisTarget();
  setColliderEnabled(m.newLensCOll, true, "newLensCOll");
}

// The new lens's cap comes off; the screw holes start hinting and the second broken parts wake.
void CollisionGameConsole::NewLensCollider(DraggableItem& item) {
  GameConsoleManager& m = *controller();
  const ObjectRef cap = item.object().ref();
  changeLayerOf(item);
  hide(m.indicator, "indicator");
  hide(m.ArrowIndicator, "ArrowIndicator");
  lockItem(item);
  moveWorld(cap, kDiscardRight, kMoveSeconds)
      .onStart(withLevel([](GameConsoleManager& level) {
        for (const ObjectRef& hole : level.CollNailTray)
          setAnimatorEnabled(hole, true, "CollNailTray");
        playBackSwipe();
      }))
      .onComplete(withLevel([](GameConsoleManager& level) {
        for (const ObjectRef& part : level.TrayBrokenMore) {
          setColliderEnabled(part, true, "TrayBrokenMore");
          playClip(part, "TrayBrokenMore");
        }
      }));
  closeThisTarget();
}

// The new protector lies on its place; a tap presses it on.
void CollisionGameConsole::NewProColl(DraggableItem& item) {
  const ObjectRef protector = item.object().ref();
  changeLayerOf(item);
  lockItem(item);
  moveLocal(protector, kNewProtectorOn, kMoveSeconds)
      .onComplete(withLevel([](GameConsoleManager& level) {
        setColliderEnabled(level.newFirsstColl, true, "newFirsstColl");
      }));
  closeThisTarget();
}

// A second broken part goes into its pocket of the second tray.
void CollisionGameConsole::brokenMoreColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  GameConsoleManager& m = *controller();
  changeLayerOf(item);
  putIntoTray(item, m.brokenMoreTray, m.brokenMore).onComplete(playPlaced);
  DelayNewPartsMore();
}

// A second new part goes onto its place.
void CollisionGameConsole::NewMOreColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  GameConsoleManager& m = *controller();
  changeLayerOf(item);
  putOntoSpot(item, m.brokenMoreTray, m.newMoreColl).onStart(playPlaced);
  WireMore();
}

void CollisionGameConsole::DelayNewParts() {
  completionCheck(withLevel([this](GameConsoleManager& m) {
    moveLocal(m.tray, kTrayOut, kMoveSeconds);
    invoke("NewTray", kNewTrayDelay);
  }));
}

void CollisionGameConsole::NewTray() {
  if (GameConsoleManager* m = controller()) moveLocal(m->newTray, kNewTrayIn, kMoveSeconds);
}

void CollisionGameConsole::DelayNewPartsMore() {
  completionCheck(withLevel([this](GameConsoleManager& m) {
    moveLocal(m.brokenMoreTray, kTrayOut, kMoveSeconds);
    invoke("NewTrayMore", kNewTrayDelay);
  }));
}

void CollisionGameConsole::NewTrayMore() {
  if (GameConsoleManager* m = controller())
    moveLocal(m->newbrokenMoreTray, kNewTrayIn, kMoveSeconds);
}

void CollisionGameConsole::Buttons() {
  completionCheck(withLevel([this](GameConsoleManager& m) {
    moveLocal(m.newTray, kTrayGone, kMoveSeconds);
    show(m.indicator, "indicator");
    setColliderEnabled(m.switchtoBtnsCOll, true, "switchtoBtnsCOll");
  }));
}

void CollisionGameConsole::NailsPlaced() {
  completionCheck(withLevel([this](GameConsoleManager& m) {
    moveLocal(m.nailTray, kTrayGone, kMoveSeconds)
        .onComplete(withLevel([](GameConsoleManager& level) {
          show(level.indicator, "indicator");
          setColliderEnabled(level.switchFront, true, "switchFront");
        }));
  }));
}

void CollisionGameConsole::WireMore() {
  completionCheck(withLevel([this](GameConsoleManager& m) {
    if (auto* caption = world().findObjectOfType<TextController>())
      caption->DisplayText("Lets Repair the Wire Connections");
    moveLocal(m.newbrokenMoreTray, kTrayGone, kMoveSeconds);
    show(m.smallArrow, "smallArrow");
    setColliderEnabled(m.redEnd, true, "redEnd");
  }));
}

}  // namespace fb::console
