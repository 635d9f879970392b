#include "levels/dslr/collision_handler.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "shell/text_controller.h"

namespace fb::dslr {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;
constexpr float kNewTrayDelay = 1;
constexpr float kSolderFadeStep = 0.7f;
constexpr float kBufferFadeStep = 0.2f;

constexpr Vec3 kDiscardPlace{-16.09f, 0, 0};  // off screen to the left: cover and old lens
constexpr Vec3 kRedPlugged{0.14f, -0.89f, 0};
constexpr Vec3 kBluePlugged{-0.875f, -0.89f, 0};
constexpr Vec3 kToolInPlace{6.99f, 0, 0};
constexpr Vec3 kToolAway{14.46f, -3.68f, 0};
constexpr Vec3 kNewBackOn{0, 0, 0};
constexpr Vec3 kNailTrayIn{6.67f, 0, 0};
constexpr Vec3 kTrayOut{15.55f, 0, 0};
constexpr Vec3 kNewTrayIn{6.7f, 0, 0};
constexpr Vec3 kTrayGone{20.53f, 0, 0};
constexpr Vec3 kNewLensReady{6.6f, -0.2f, 0};
constexpr Vec3 kNewLensOn{0.13f, -0.55f, 0};
}  // namespace

void CollisionHandler::reflect(Reflect& r) {
  DropTarget::reflect(r);
  r.method("NewTray", &CollisionHandler::NewTray);
}

void CollisionHandler::enterReactions(DraggableItem& item) {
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
    default:
      break;
  }
}

// The back cover comes off and goes aside; the broken parts underneath start wobbling.
void CollisionHandler::collision(DraggableItem& item) {
  DSLRManager& m = *controller();
  const ObjectRef cover = item.object().ref();
  gameLog(item.object().name());
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(cover, kDiscardPlace, kMoveSeconds).onStart(playBackSwipe);
  closeThisTarget();
  ++completedTask;
  activateBrokenParts(m.BrokenParts);
}

// A broken part goes into its own slot of the parts tray and travels with the tray.
void CollisionHandler::BrokenTrayParts(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  DSLRManager& m = *controller();
  playPlaced();
  ChangeLayer(spriteOf(item), kLayerDelay);
  putIntoTray(item, m.tray, m.BrokenTrayParts);
  DelayNewParts();
}

// A new part goes onto its place on the board.
void CollisionHandler::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  DSLRManager& m = *controller();
  ChangeLayer(spriteOf(item), kLayerDelay);
  putOntoSpot(item, m.tray, m.NewTrayColl).onStart(playPlaced);
  WireConnections();
}

// The red wire end is plugged in; the blue one is next.
void CollisionHandler::RedColl(DraggableItem& item) {
  DSLRManager& m = *controller();
  const ObjectRef end = item.object().ref();
  restoreItemOrder(item);
  hide(m.smallArrow, "smallArrow");
  lockItem(item);
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  moveLocal(end, kRedPlugged, kMoveSeconds).onComplete(withLevel([](DSLRManager& level) {
    show(level.smallLeftArrow, "smallLeftArrow");
    playPlaced();
  }));
  closeThisTarget();
  setColliderEnabled(m.blueEnd, true, "blueEnd");
}

// The blue wire end is plugged in; the buffer comes in and the dirt spots open.
void CollisionHandler::BlueColl(DraggableItem& item) {
  DSLRManager& m = *controller();
  const ObjectRef end = item.object().ref();
  restoreItemOrder(item);
  hide(m.smallLeftArrow, "smallLeftArrow");
  lockItem(item);
  moveLocal(end, kBluePlugged, kMoveSeconds).onComplete(withLevel([this](DSLRManager& level) {
    hide(level.smallLeftArrow, "smallLeftArrow");
    moveWorld(level.buffer, kToolInPlace, kMoveSeconds).onStart(playPlaced);
    enableColliders(level.bufferGrunches, "bufferGrunches");
  }));
  closeThisTarget();
}

// A screw from the screw tray goes back into its hole in the new back.
void CollisionHandler::NailTrayColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  DSLRManager& m = *controller();
  restoreItemOrder(item);
  putOntoSpot(item, m.CameraInside, m.CollNailTray).onStart(playBackSwipe);
  NailsPlaced();
}

// The old lens comes off and goes aside; the new lens comes in and its place opens.
void CollisionHandler::LensColl(DraggableItem& item) {
  DSLRManager& m = *controller();
  const ObjectRef lens = item.object().ref();
  restoreItemOrder(item);
  hide(m.camArrow, "camArrow");
  hide(m.camIndicator, "camIndicator");
  lockItem(item);
  moveWorld(lens, kDiscardPlace, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([this](DSLRManager& level) {
        moveWorld(level.newLens, kNewLensReady, kMoveSeconds).onStart(playBackSwipe);
      }));
  closeThisTarget();
  setColliderEnabled(m.newLensCOll, true, "newLensCOll");
}

// The new lens goes on; the photo switch can be pressed once it is there.
void CollisionHandler::NewLensCollider(DraggableItem& item) {
  DSLRManager& m = *controller();
  const ObjectRef lens = item.object().ref();
  restoreItemOrder(item);
  hide(m.camIndicator, "camIndicator");
  lockItem(item);
  moveWorld(lens, kNewLensOn, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](DSLRManager& level) {
        // The lens is on: the ring moves on to the photo switch, the next thing to press.
        showHintAround(level.camIndicator, level.TakePhotoSwitch, "camIndicator");
        setColliderEnabled(level.TakePhotoSwitch, true, "TakePhotoSwitch");
      }));
  closeThisTarget();
}

void CollisionHandler::stayReactions(GameObject& /*staying*/, DraggableItem* item) {
  gameLog("Soldering Parts");  // for anything that stays on a spot, item or not
  if (!item || !controller()) return;
  switch (item->itemWorking) {
    case ItemWorking::SolderingParts:
      SolderingParts(*item);
      break;
    case ItemWorking::BufferGrunch:
      BufferGrunch(*item);
      break;
    default:
      break;
  }
}

void CollisionHandler::settleGroup(const std::vector<ObjectRef>& group) {
  for (const ObjectRef& member : group) {
    setAnimatorEnabled(member, false, "group member");
    if (auto* t = needComponent<DropTarget>(member, "group member")) ++t->completedTask;
  }
}

void CollisionHandler::putToolAway(DraggableItem& tool, std::function<void()> whenAway) {
  const ObjectRef t = tool.object().ref();
  playTaskComplete(controller()->EndParticle);
  lockItemColliderKept(tool);
  moveWorld(t, kToolAway, kMoveSeconds).onStart(playBackSwipe).onComplete(std::move(whenAway));
}

// The gun melts a solder point away; after the last one the new back and the screw tray come.
void CollisionHandler::SolderingParts(DraggableItem& tool) {
  DSLRManager& m = *controller();
  fadeOut(
      tool, kSolderFadeStep, [&m] { settleGroup(m.solderingParts); },
      [this, &tool] {
        putToolAway(
            tool, withLevel([this](DSLRManager& level) {
              moveLocal(level.newBack, kNewBackOn, kMoveSeconds)
                  .onComplete(withLevel([this](DSLRManager& again) {
                    moveLocal(again.nailTray, kNailTrayIn, kMoveSeconds).onStart(playBackSwipe);
                  }));
            }));
      });
}

// The buffer rubs a dirt spot away; after the last one the gun comes and the solder points open.
void CollisionHandler::BufferGrunch(DraggableItem& tool) {
  DSLRManager& m = *controller();
  fadeOut(
      tool, kBufferFadeStep, [&m] { settleGroup(m.bufferGrunches); },
      [this, &tool, &m] {
        putToolAway(
            tool, withLevel([this](DSLRManager& level) {
              moveWorld(level.solderingGun, kToolInPlace, kMoveSeconds).onStart(playBackSwipe);
            }));
        // Open at once, while the buffer is still on its way out.
        enableColliders(m.solderingParts, "solderingParts");
      });
}

void CollisionHandler::DelayNewParts() {
  completionCheck(withLevel([this](DSLRManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.tray, kTrayOut, kMoveSeconds);
    invoke("NewTray", kNewTrayDelay);
  }));
}

void CollisionHandler::NewTray() {
  if (DSLRManager* m = controller()) moveLocal(m->newTray, kNewTrayIn, kMoveSeconds);
}

void CollisionHandler::WireConnections() {
  completionCheck(withLevel([this](DSLRManager& m) {
    if (auto* caption = world().findObjectOfType<TextController>())
      caption->DisplayText("Lets Repair the Wire Connections");
    playTaskComplete(m.EndParticle);
    moveLocal(m.newTray, kTrayGone, kMoveSeconds);
    show(m.smallArrow, "smallArrow");
    setColliderEnabled(m.redEnd, true, "redEnd");
  }));
}

void CollisionHandler::NailsPlaced() {
  completionCheck(withLevel([this](DSLRManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.nailTray, kTrayGone, kMoveSeconds).onComplete(withLevel([](DSLRManager& level) {
      showHintOn(level.indicator, level.switchFront, "indicator");
      setColliderEnabled(level.switchFront, true, "switchFront");
    }));
  }));
}

}  // namespace fb::dslr
