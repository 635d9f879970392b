#include "levels/laptop/collision_laptop.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::laptop {

namespace {

constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;
constexpr float kNewTrayDelay = 1;
constexpr float kNextButtonDelay = 0.5f;
constexpr float kKeyDrop = 2;
constexpr float kKeyDropSeconds = 0.5f;
constexpr float kKeyFadeSeconds = 3;
constexpr float kBufferFadeStep = 0.2f;
constexpr float kRustFadeStep = 0.02f;
constexpr int32_t kGameConsoleUnlocked = 4;

constexpr Vec3 kRedPlugged{-8.547f, 0.06f, 0};
constexpr Vec3 kBluePlugged{-9.153f, 0.05f, 0};
constexpr Vec3 kToolIn{6.99f, 0, 0};
constexpr Vec3 kBufferAway{14.46f, -3.68f, 0};
constexpr Vec3 kRustRemoverAway{13.05f, 0, 0};
constexpr Vec3 kBinnedLeft{-16.09f, 0, 0};  // off the screen to the left: old battery, cover
constexpr Vec3 kNewBatteryReady{6.6f, -0.2f, 0};
constexpr Vec3 kNewBatteryOn{0.86f, 2.29f, 0};
constexpr Vec3 kOldDriveAway{-15.2f, 2, 0};
constexpr Vec3 kNewDriveReady{-7.66f, 0, 0};
constexpr Vec3 kNewDriveIn{-1.113f, 0.458f, 0};
constexpr Vec3 kOldPlateAway{-17.14f, 3.93f, 0};
constexpr Vec3 kNewPlateReady{-6.86f, 1.67f, 0};
constexpr Vec3 kNewPlateOn{1.34f, 0.41f, 0};
constexpr Vec3 kGreaseGunReady{7.5f, -1.86f, 0};
constexpr Vec3 kGreaseGunOn{2.89f, 1.83f, 0};
constexpr Vec3 kKeyRemoverAway{12.94f, -2.73f, 0};
constexpr Vec3 kKeyTrayIn{6.91f, 0, 0};
constexpr Vec3 kKeyTrayOut{15.91f, 0, 0};
constexpr Vec3 kBrokenTrayOut{15.55f, 0, 0};
constexpr Vec3 kNewTrayIn{6.7f, 0, 0};
constexpr Vec3 kTrayGone{20.53f, 0, 0};

}  // namespace

void CollisionLaptop::reflect(Reflect& r) {
  DropTarget::reflect(r);
  r.field("ShowerParticles", ShowerParticles, {.optional = true});
  r.method("NewTray", &CollisionLaptop::NewTray);
}

void CollisionLaptop::completeStep() {
  playSound("Task Complete");
  if (LAPTOPManager* m = controller()) playParticles(m->EndParticle);
}

void CollisionLaptop::enterReactions(DraggableItem& item) {
  if (!controller()) return;
  switch (item.itemWorking) {
    case ItemWorking::BrokenTrayParts:
      return BrokenTrayParts(item);
    case ItemWorking::NewPartsColl:
      return NewPartsColl(item);
    case ItemWorking::RedColl:
      return RedColl(item);
    case ItemWorking::BlueColl:
      return BlueColl(item);
    case ItemWorking::NailTrayColl:
      return NailTrayColl(item);
    case ItemWorking::LensColl:
      return LensColl(item);
    case ItemWorking::NewLensCollider:
      return NewLensCollider(item);
    case ItemWorking::NewProColl:
      return NewProColl(item);
    case ItemWorking::BeltColl:
      return BeltColl(item);
    case ItemWorking::DisplayColl:
      return DisplayColl(item);
    case ItemWorking::NewKeysColl:
      return NewKeysColl(item);
    case ItemWorking::plateColl:
      return plateColl(item);
    case ItemWorking::newPlateColl:
      return newPlateColl(item);
    case ItemWorking::greeseColl:
      return greeseColl(item);
    case ItemWorking::brokeKeys:
      return brokeKeys(item);
    default:
      return;
  }
}

// A broken part goes into its own slot of the parts tray and travels with the tray.
void CollisionLaptop::BrokenTrayParts(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  LAPTOPManager& m = *controller();
  const ObjectRef part = item.object().ref();
  ChangeLayer(spriteOf(item), kLayerDelay);
  lockItemAnyCollider(item);
  moveLocal(part, object().localPosition(), kMoveSeconds).onStart(playPlaced);
  part->setParent(m.brokenTray);  // the move reads its start after this, in the tray's space
  concealThisTarget();
  if (auto* clip = part->get<ClipAnimation>()) clip->stop();
  countGroup(m.BrokenTrayParts);
  DelayNewParts();
}

// A new part goes onto its place on the board; it stops wobbling for good.
void CollisionLaptop::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  LAPTOPManager& m = *controller();
  const ObjectRef part = item.object().ref();
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  if (auto* clip = part->get<ClipAnimation>()) world().destroyComponent(*clip);
  moveWorld(part, object().worldPosition(), kMoveSeconds).onComplete(playPlaced);
  part->setParent(m.brokenTray);
  concealThisTarget();
  countGroup(m.NewTrayColl);
  WireConnections();
}

// The red wire's plug goes into its socket; the blue one is next.
void CollisionLaptop::RedColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef plug = item.object().ref();
  restoreItemOrder(item);
  hide(m.smallArrow, "smallArrow");
  lockItem(item);
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  moveLocal(plug, kRedPlugged, kMoveSeconds).onComplete(withLevel([](LAPTOPManager& level) {
    playPlaced();
    show(level.smallLeftArrow, "smallLeftArrow");
    setColliderEnabled(level.newBack, true, "newBack");
  }));
  closeThisTarget();
  setColliderEnabled(m.blueEnd, true, "blueEnd");
}

// The blue wire's plug goes in: the fan runs, the buffer comes and the dirt spots open.
void CollisionLaptop::BlueColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef plug = item.object().ref();
  restoreItemOrder(item);
  hide(m.smallLeftArrow, "smallLeftArrow");
  lockItem(item);
  moveLocal(plug, kBluePlugged, kMoveSeconds)
      .onStart(playPlaced)
      .onComplete(withLevel([this](LAPTOPManager& level) {
        hide(level.smallLeftArrow, "smallLeftArrow");
        setAnimatorEnabled(level.fan, true, "fan");
        moveWorld(level.buffer, kToolIn, kMoveSeconds).onStart(playBackSwipe);
        enableColliders(level.bufferGrunches, "bufferGrunches");
      }));
  closeThisTarget();
}

// A screw from the screw tray goes back into its hole.
void CollisionLaptop::NailTrayColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  LAPTOPManager& m = *controller();
  const ObjectRef screw = item.object().ref();
  restoreItemOrder(item);
  screw->setParent(m.newPlate);
  lockItemAnyCollider(item);
  moveWorld(screw, object().worldPosition(), kMoveSeconds).onStart(playBackSwipe);
  concealThisTarget();
  if (auto* clip = screw->get<ClipAnimation>()) clip->setEnabled(false);
  countGroup(m.solderingParts);
  // The last screw begins the screws ending: the front switch leaves with the tray and must
  // not start the other ending on top of it.
  if (completedTask >= requiredNoOfTask) setColliderEnabled(m.switchFront, false, "switchFront");
  NailsPlaced();
}

// The old battery goes into the bin; the new one comes in and its bay opens.
void CollisionLaptop::LensColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef battery = item.object().ref();
  restoreItemOrder(item);
  hide(m.camArrow, "camArrow");
  hide(m.LidIndicator, "LidIndicator");
  lockItem(item);
  moveWorld(battery, kBinnedLeft, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([this](LAPTOPManager& level) {
        moveWorld(level.newLens, kNewBatteryReady, kMoveSeconds).onStart(playBackSwipe);
      }));
  closeThisTarget();
  setColliderEnabled(m.newLensCOll, true, "newLensCOll");
}

// The new battery goes into its bay on the cover; then the cover's screws can come out.
void CollisionLaptop::NewLensCollider(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef battery = item.object().ref();
  restoreItemOrder(item);
  battery->setParent(m.backColl);
  hide(m.LidIndicator, "LidIndicator");
  lockItem(item);
  moveLocal(battery, kNewBatteryOn, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](LAPTOPManager& level) {
        for (const ObjectRef& screw : level.Nuts) {
          setColliderEnabled(screw, true, "Nuts");
          setAnimatorEnabled(screw, true, "Nuts");
        }
      }));
  closeThisTarget();
}

// The old drive goes into the bin; the new one comes in.
void CollisionLaptop::NewProColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef drive = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  lockItem(item);
  moveWorld(drive, kOldDriveAway, kMoveSeconds)
      .onStart(playPlaced)
      .onComplete(withLevel([this](LAPTOPManager& level) {
        moveWorld(level.newSSD, kNewDriveReady, kMoveSeconds).onStart(playBackSwipe);
      }));
  closeThisTarget();
}

// The new drive goes into its slot; the plate over the processor can come off. The slot stays
// open.
void CollisionLaptop::BeltColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef drive = item.object().ref();
  hide(m.ssDArrow, "ssDArrow");
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  moveLocal(drive, kNewDriveIn, kMoveSeconds).onComplete(withLevel([](LAPTOPManager& level) {
    setAnimatorEnabled(level.processorplate, true, "processorplate");
    setColliderEnabled(level.processorplate, true, "processorplate");
    setColliderEnabled(level.plateColl, true, "plateColl");
  }));
}

// The unscrewed cover goes into the bin; the broken parts under it start wobbling at once.
void CollisionLaptop::DisplayColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef cover = item.object().ref();
  restoreItemOrder(item);
  hide(m.camArrow, "camArrow");
  hide(m.LidIndicator, "LidIndicator");
  lockItem(item);
  moveWorld(cover, kBinnedLeft, kMoveSeconds);
  closeThisTarget();
  enableColliders(m.BrokenParts, "BrokenParts");
  for (const ObjectRef& part : m.BrokenParts) playClip(part, "BrokenParts");
}

// A new key goes into its own slot on the keyboard.
void CollisionLaptop::NewKeysColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  LAPTOPManager& m = *controller();
  const ObjectRef key = item.object().ref();
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  moveWorld(key, object().worldPosition(), kMoveSeconds).onStart(playPlaced);
  key->setParent(m.newKeyColl);
  concealThisTarget();
  countGroup(m.CollNailTray);
  BatteryLid();
}

// The old plate goes into the bin; the new plate comes in. The bin stays open.
void CollisionLaptop::plateColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef plate = item.object().ref();
  hide(m.ArrowIndicator, "ArrowIndicator");
  ChangeLayer(spriteOf(item), kLayerDelay);
  lockItemAnyCollider(item);
  moveLocal(plate, kOldPlateAway, kMoveSeconds).onComplete(withLevel([this](LAPTOPManager& level) {
    setAnimatorEnabled(level.processorplate, false, "processorplate");
    moveLocal(level.newPlate, kNewPlateReady, kMoveSeconds)
        .onComplete(withLevel([](LAPTOPManager& again) {
          setColliderEnabled(again.newPlate, true, "newPlate");
          setColliderEnabled(again.newPLateColl, true, "newPLateColl");
        }));
  }));
}

// The new plate goes onto the processor; the grease gun comes in. The spot stays open.
void CollisionLaptop::newPlateColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef plate = item.object().ref();
  hide(m.plateIndic, "plateIndic");
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  moveLocal(plate, kNewPlateOn, kMoveSeconds)
      .onStart(playPlaced)
      .onComplete(withLevel([this](LAPTOPManager& level) {
        moveLocal(level.greaseGun, kGreaseGunReady, kMoveSeconds)
            .onComplete(withLevel([](LAPTOPManager& again) {
              setColliderEnabled(again.greaseGun, true, "greaseGun");
              setColliderEnabled(again.greese, true, "greese");
              setColliderEnabled(again.newPLateColl, false, "newPLateColl");
            }));
      }));
}

// The grease gun is set over the plate; its plunger can be pressed. The spot stays open, and
// the gun keeps the draw order it was held at.
void CollisionLaptop::greeseColl(DraggableItem& item) {
  LAPTOPManager& m = *controller();
  const ObjectRef gun = item.object().ref();
  hide(m.plateIndic, "plateIndic");
  lockItemAnyCollider(item);
  moveLocal(gun, kGreaseGunOn, kMoveSeconds).onComplete(withLevel([](LAPTOPManager& level) {
    setColliderEnabled(level.Inject, true, "Inject");
    show(level.injectArrow, "injectArrow");
  }));
}

void CollisionLaptop::brokeKeys(DraggableItem& remover) {
  LAPTOPManager& m = *controller();
  const ObjectRef tool = remover.object().ref();
  const ObjectRef key = object().ref();
  gameLog(tool->name());
  restoreItemOrder(remover);
  // The key drops by 2 from its world y, applied to its local y, then fades.
  moveLocalY(key, object().worldPosition().y - kKeyDrop, kKeyDropSeconds).onComplete([this, key] {
    fadeAlpha(key, 0, kKeyFadeSeconds);
  });
  closeThisTarget();
  countGroup(m.BrokenKeys);
  if (completedTask < requiredNoOfTask) return;  // the remover stays in the player's hand
  completeStep();
  lockItem(remover);
  moveWorld(tool, kKeyRemoverAway, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel(
          [this](LAPTOPManager& level) { moveLocal(level.tray, kKeyTrayIn, kMoveSeconds); }));
}

void CollisionLaptop::stayReactions(GameObject& /*staying*/, DraggableItem* item) {
  if (!item || !controller()) return;
  // Chosen by what the tool does, whatever its kind.
  switch (item->itemWorking) {
    case ItemWorking::BufferGrunch:
      return BufferGrunch(*item);
    case ItemWorking::Rust:
      return Rust(*item);
    default:
      return;
  }
}

void CollisionLaptop::settleGroup(const std::vector<ObjectRef>& group) {
  for (const ObjectRef& member : group) {
    setAnimatorEnabled(member, false, "group member");
    if (auto* t = needComponent<DropTarget>(member, "group member")) ++t->completedTask;
  }
}

// The buffer rubs a dirt spot away; after the last one the rust remover comes.
void CollisionLaptop::BufferGrunch(DraggableItem& tool) {
  LAPTOPManager& m = *controller();
  const ObjectRef t = tool.object().ref();
  fadeOut(
      tool, kBufferFadeStep, [&m] { settleGroup(m.bufferGrunches); },
      [this, &tool, t] {
        completeStep();
        lockItemColliderKept(tool);
        moveWorld(t, kBufferAway, kMoveSeconds)
            .onStart(playBackSwipe)
            .onComplete(withLevel([this](LAPTOPManager& level) {
              moveWorld(level.rustRemover, kToolIn, kMoveSeconds)
                  .onStart(playBackSwipe)
                  .onComplete(withLevel(
                      [](LAPTOPManager& again) { enableColliders(again.Rusts, "Rusts"); }));
            }));
      });
}

// The rust remover clears a rust spot; after the last one the old drive can come out.
void CollisionLaptop::Rust(DraggableItem& tool) {
  LAPTOPManager& m = *controller();
  const ObjectRef t = tool.object().ref();
  gameLog("rust");  // on every step it rests here, on the spot or not
  fadeOut(
      tool, kRustFadeStep, [&m] { settleGroup(m.Rusts); },
      [this, &tool, &m, t] {
        completeStep();
        lockItemColliderKept(tool);
        moveWorld(t, kRustRemoverAway, kMoveSeconds)
            .onStart(playBackSwipe)
            .onComplete(withLevel([](LAPTOPManager& level) {
              setAnimatorEnabled(level.SSD, true, "SSD");
              setColliderEnabled(level.SSD, true, "SSD");
              setColliderEnabled(level.SSDcollider, true, "SSDcollider");
            }));
        hide(m.indicator, "indicator");
      });
}

void CollisionLaptop::BatteryLid() {
  completionCheck(withLevel([this](LAPTOPManager& m) {
    completeStep();
    moveLocal(m.tray, kKeyTrayOut, kMoveSeconds);
    show(m.indicator, "indicator");
    setColliderEnabled(m.switchtolidabattery, true, "switchtolidabattery");
  }));
}

void CollisionLaptop::DelayNewParts() {
  completionCheck(withLevel([this](LAPTOPManager& m) {
    completeStep();
    moveLocal(m.brokenTray, kBrokenTrayOut, kMoveSeconds);
    invoke("NewTray", kNewTrayDelay);
  }));
}

void CollisionLaptop::NewTray() {
  if (LAPTOPManager* m = controller()) moveLocal(m->newTray, kNewTrayIn, kMoveSeconds);
}

void CollisionLaptop::WireConnections() {
  completionCheck(withLevel([this](LAPTOPManager& m) {
    if (auto* caption = world().findObjectOfType<TextController>())
      caption->DisplayText("Lets Repair the Wire Connections");
    completeStep();
    moveLocal(m.newTray, kTrayGone, kMoveSeconds);
    show(m.smallArrow, "smallArrow");
    setColliderEnabled(m.redEnd, true, "redEnd");
  }));
}

void CollisionLaptop::NailsPlaced() {
  completionCheck(withLevel([this](LAPTOPManager& m) {
    completeStep();
    moveLocal(m.nailTray, kTrayGone, kMoveSeconds).onComplete([this] { NextButton(); });
  }));
}

void CollisionLaptop::NextButton() {
  after(kNextButtonDelay, withLevel([this](LAPTOPManager& m) {
          show(m.nextBtn, "nextBtn");
          completeStep();
          world().store().set(store_keys::kGameConsole, kGameConsoleUnlocked);
        }));
}

}  // namespace fb::laptop
