#include "levels/headphone/collision_head_phone.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::headphone {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kNextButtonDelay = 0.5f;
constexpr int32_t kDroneCameraUnlocked = 6;
// The pad bin brings the key remover after two pads, whatever the scene's required count.
constexpr int32_t kPadsBeforeKeyRemover = 2;

constexpr Vec3 kNewSpeakerIn{2.11f, -2.26f, 0};
constexpr Vec3 kTrayIn{6.51f, 0, 0};
constexpr Vec3 kTrayGone{20.53f, 0, 0};
constexpr Vec3 kAside{16.64f, 1.1f, 0};  // off to the right: old pads and the key remover
constexpr Vec3 kKeyRemoverReady{6.85f, -2.43f, 0};
constexpr Vec3 kOldSpeakerGone{21.57f, -2.24f, 0};
constexpr float kOldSpeakerSeconds = 2;
constexpr Vec3 kGreaseGunReady{6.45f, -2.98f, 0};
constexpr Vec3 kGreaseGunOnSeat{3.37f, -0.4f, 0};
constexpr Vec3 kSpareTrayIn{8.34f, 0, 0};
}  // namespace

void CollisionHeadPhone::reflect(Reflect& r) {
  DropTarget::reflect(r);
  r.field("ShowerParticles", ShowerParticles);
  r.method("Buttons", &CollisionHeadPhone::Buttons);
  r.method("NextButton", &CollisionHeadPhone::NextButton);
  r.method("NewTray", &CollisionHeadPhone::NewTray);
  r.method("NewTrayMore", &CollisionHeadPhone::NewTrayMore);
}

void CollisionHeadPhone::enterReactions(DraggableItem& item) {
  if (!controller()) return;
  switch (item.itemWorking) {
    case ItemWorking::NewPartsColl:
      NewPartsColl(item);
      break;
    case ItemWorking::NewLensCollider:
      NewLensCollider(item);
      break;
    case ItemWorking::NewProColl:
      NewProColl(item);
      break;
    case ItemWorking::brokeKeys:
      brokeKeys(item);
      break;
    case ItemWorking::greeseColl:
      greeseColl(item);
      break;
    default:
      break;
  }
}

// A new pad goes onto its place and from then on belongs to the speaker unit.
void CollisionHeadPhone::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  HeadPhoneManager& m = *controller();
  const ObjectRef part = item.object().ref();
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  moveWorld(part, object().worldPosition(), kMoveSeconds).onComplete(playPlaced);
  part->setParent(m.speakerUnit);
  concealThisTarget();
  countGroup(m.NewTrayColl);
  Buttons();
}

// The new speaker goes into the greased seat; then the tray with the new pads comes in.
void CollisionHeadPhone::NewLensCollider(DraggableItem& item) {
  HeadPhoneManager& m = *controller();
  const ObjectRef speaker = item.object().ref();
  restoreItemOrder(item);
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(speaker, kNewSpeakerIn, kMoveSeconds)
      .onStart(playPlaced)
      .onComplete(withLevel([this](HeadPhoneManager& level) {
        moveWorld(level.tray, kTrayIn, kMoveSeconds)
            .onStart(playBackSwipe)
            .onComplete(withLevel([](HeadPhoneManager& again) {
              for (const ObjectRef& place : again.NewTrayColl)
                setColliderEnabled(place, true, "NewTrayColl");
            }));
      }));
  closeThisTarget();
}

// An old pad goes into the bin and on out of sight; the second brings the key remover. The bin
// stays open.
void CollisionHeadPhone::NewProColl(DraggableItem& item) {
  HeadPhoneManager& m = *controller();
  const ObjectRef pad = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  lockItem(item);
  moveLocal(pad, kAside, kMoveSeconds).onStart(playBackSwipe);
  ++completedTask;
  if (completedTask < kPadsBeforeKeyRemover) return;
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  playTaskComplete(m.EndParticle);
  moveWorld(m.keyRemover, kKeyRemoverReady, kMoveSeconds);
}

// The key remover pries the old speaker out: both leave, then the grease gun comes in.
void CollisionHeadPhone::brokeKeys(DraggableItem& item) {
  HeadPhoneManager& m = *controller();
  const ObjectRef remover = item.object().ref();
  restoreItemOrder(item);
  hide(m.indicator, "indicator");
  lockItem(item);
  moveWorld(object().ref(), kOldSpeakerGone, kOldSpeakerSeconds)
      .onComplete(withLevel([this](HeadPhoneManager& level) {
        moveWorld(level.GreeseGun, kGreaseGunReady, kMoveSeconds).onStart(playBackSwipe);
      }));
  moveLocal(remover, kAside, kMoveSeconds).onStart(playBackSwipe);
  closeThisTarget();
}

// The grease gun settles over the seat; its plunger can be pushed once it is there.
void CollisionHeadPhone::greeseColl(DraggableItem& item) {
  HeadPhoneManager& m = *controller();
  const ObjectRef gun = item.object().ref();
  setAnimatorEnabled(m.speakerUnit, false, "speakerUnit");
  if (auto* bob = gun->get<Animator>()) world().destroyComponent(*bob);
  lockItemAnyCollider(item);
  closeThisTarget();
  moveLocal(gun, kGreaseGunOnSeat, kMoveSeconds).onComplete(withLevel([](HeadPhoneManager& level) {
    setColliderEnabled(level.inject, true, "inject");
    show(level.injectArrow, "injectArrow");
  }));
}

void CollisionHeadPhone::Buttons() {
  completionCheck(withLevel([this](HeadPhoneManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.tray, kTrayGone, kMoveSeconds).onStart(playBackSwipe).onComplete([this] {
      NextButton();
    });
  }));
}

void CollisionHeadPhone::NextButton() {
  after(kNextButtonDelay, withLevel([](HeadPhoneManager& m) {
          show(m.nextBtn, "nextBtn");
          fb::world().store().set(store_keys::kDroneCamera, kDroneCameraUnlocked);
          playTaskComplete(m.EndParticle);
          hide(m.SettingBtn, "SettingBtn");
        }));
}

void CollisionHeadPhone::NewTray() {
  if (HeadPhoneManager* m = controller()) moveLocal(m->newTray, kSpareTrayIn, kMoveSeconds);
}

void CollisionHeadPhone::NewTrayMore() {
  if (HeadPhoneManager* m = controller())
    moveLocal(m->newbrokenMoreTray, kSpareTrayIn, kMoveSeconds);
}

}  // namespace fb::headphone
