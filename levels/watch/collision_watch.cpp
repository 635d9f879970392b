#include "levels/watch/collision_watch.h"

#include "core/repair_effects.h"
#include "core/scene_ops.h"
#include "platform/store/store.h"
#include "shell/store_keys.h"
#include "shell/text_controller.h"

namespace fb::watch {

namespace {
constexpr float kMoveSeconds = 1;
constexpr float kLayerDelay = 1;
constexpr float kFadeInSeconds = 3;
constexpr float kRustFadeStep = 0.01f;
constexpr int32_t kBeltsPerWatch = 2;

constexpr Vec3 kCoverAway{-16.09f, 0, 0};  // off screen to the left
constexpr Vec3 kDisplayAway{-18.9f, -0.03f, 0};
constexpr float kOldBeltAwayX = -20;
constexpr Vec3 kNewFilmOn{0.062f, -0.18f, 0};
constexpr Vec3 kNewBeltsIn{4.7f, 1.67f, 0};
constexpr Vec3 kNewBeltsAway{25, 1.67f, 0};
constexpr Vec3 kTrayOut{16.74f, -0.45f, 0};
constexpr Vec3 kNewTrayIn{7.33f, -0.45f, 0};
constexpr Vec3 kNewDisplayIn{6.57f, -0.04f, 0};
constexpr Vec3 kNewDisplayOn{0.02f, -0.04f, 0};
constexpr Vec3 kNailTrayIn{7.45f, -0.21f, 0};
constexpr Vec3 kNailTrayAway{36.8f, -0.21f, 0};
constexpr Vec3 kRemoverIn{6.05f, 0, 0};
constexpr Vec3 kRemoverAway{13.05f, 0, 0};
}  // namespace

void CollisionWatch::enterReactions(DraggableItem& item) {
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
    case ItemWorking::NailTrayColl:
      NailTrayColl(item);
      break;
    case ItemWorking::NewLensCollider:
      NewLensCollider(item);
      break;
    case ItemWorking::NewProColl:
      NewProColl(item);
      break;
    case ItemWorking::BeltColl:
      BeltColl(item);
      break;
    case ItemWorking::newBeltsColl:
      newBeltsColl(item);
      break;
    case ItemWorking::DisplayColl:
      DisplayColl(item);
      break;
    default:
      break;
  }
}

// The steel cover comes off and goes aside; the broken parts start wobbling at once, while the
// cover is still on its way.
void CollisionWatch::collision(DraggableItem& item) {
  WATCHManager& m = *controller();
  const ObjectRef cover = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  // The display rides out in the cover's window: it is not binned a second time on the way.
  for (const ObjectRef& riding : cover->children()) setColliderEnabled(riding, false, "cover part");
  moveWorld(cover, kCoverAway, kMoveSeconds).onStart(playBackSwipe);
  closeThisTarget();
  ++completedTask;  // nothing reads it
  activateBrokenParts(m.BrokenParts);
}

// A broken part goes into its own slot of the parts tray and travels with the tray.
void CollisionWatch::BrokenTrayParts(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  WATCHManager& m = *controller();
  ChangeLayer(spriteOf(item), kLayerDelay);
  putIntoTray(item, m.tray, m.BrokenTrayParts).onStart(playPlaced);
  DelayNewParts();
}

// A new part grows to its full size on its place in the watch.
void CollisionWatch::NewPartsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  WATCHManager& m = *controller();
  ChangeLayer(spriteOf(item), kLayerDelay);
  scaleTo(object().ref(), 1, kMoveSeconds);
  scaleTo(item.object().ref(), 1, kMoveSeconds);
  putOntoSpot(item, m.tray, m.NewTrayColl).onStart(playPlaced);
  PutBackDisplay();
}

// A screw goes into its hole by the new display. It is parented to the parts tray, which does
// not move again, so it stays where its move puts it.
void CollisionWatch::NailTrayColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  WATCHManager& m = *controller();
  restoreItemOrder(item);
  putOntoSpot(item, m.tray, m.CollNailTray);
  NailsPlaced();
}

// The new display goes into the watch; the screw tray comes in once it is there.
void CollisionWatch::NewLensCollider(DraggableItem& item) {
  WATCHManager& m = *controller();
  const ObjectRef display = item.object().ref();
  restoreItemOrder(item);
  gameLog("new display");
  hide(m.indicator, "indicator");
  lockItem(item);
  moveLocal(display, kNewDisplayOn, kMoveSeconds).onComplete(withLevel([this](WATCHManager& level) {
    moveLocal(level.nailtray, kNailTrayIn, kMoveSeconds);
  }));
  closeThisTarget();
}

// The new film lies on the watch face; pressing it down comes next.
void CollisionWatch::NewProColl(DraggableItem& item) {
  const ObjectRef film = item.object().ref();
  restoreItemOrder(item);
  lockItem(item);
  hide(controller()->smallArrowRight, "smallArrowRight");  // locked while held: no release
  moveWorld(film, kNewFilmOn, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](WATCHManager& level) {
        setColliderEnabled(level.newFirsstColl, true, "newFirsstColl");
      }));
  closeThisTarget();
}

// An old belt goes off to the left. After the second, the new belts come in and their places
// open, whatever this bin's required count.
void CollisionWatch::BeltColl(DraggableItem& item) {
  WATCHManager& m = *controller();
  GameObject& belt = item.object();
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  const Vec3 local = belt.localPosition();
  moveLocal(belt.ref(), {kOldBeltAwayX, local.y, local.z}, kMoveSeconds);
  ++completedTask;
  if (completedTask < kBeltsPerWatch) return;
  playTaskComplete(m.EndParticle);
  closeThisTarget();
  hide(m.ArrowIndicator, "ArrowIndicator");
  moveWorld(m.newbelts, kNewBeltsIn, kMoveSeconds).onStart(playBackSwipe);
  if (GameObject* places = need(m.collNewBelts, "collNewBelts"))
    for (const ObjectRef& place : places->children())
      setColliderEnabled(place, true, "collNewBelts child");
}

// A new belt goes onto its place on the watch. After both, the holder leaves, the watch face
// lights up over 3 s and then the display switch can be pressed.
void CollisionWatch::newBeltsColl(DraggableItem& item) {
  if (!ownTargetGuard(item)) return;
  WATCHManager& m = *controller();
  GameObject& belt = item.object();
  restoreItemOrder(item);
  lockItemAnyCollider(item);
  moveWorld(belt.ref(), object().worldPosition(), kMoveSeconds).onStart(playPlaced);
  belt.setParent(m.MainWatch);
  concealThisTarget();
  if (auto* clip = belt.get<ClipAnimation>()) world().destroyComponent(*clip);
  if (GameObject* places = need(m.collNewBelts, "collNewBelts")) countGroup(places->children());
  gameLog("hello");
  switchOffPlaceHints(belt);
  if (completedTask < kBeltsPerWatch) return;
  playTaskComplete(m.EndParticle);
  moveWorld(m.newbelts, kNewBeltsAway, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([this](WATCHManager& level) {
        fadeAlpha(level.colorfull, 1, kFadeInSeconds).onComplete(withLevel([](WATCHManager& again) {
          // The crown is all there is to press now: the ring marks it, not the face.
          showHintAround(again.indicator, again.SwitchColl, "indicator");
          setColliderEnabled(again.SwitchColl, true, "SwitchColl");
        }));
      }));
}

// The places are told apart by the belts' names: the upper belt is "upper", the lower "lower".
void CollisionWatch::switchOffPlaceHints(const GameObject& belt) {
  const std::vector<ObjectRef>* hints = nullptr;
  if (belt.name() == "upper") hints = &controller()->upperBelts;
  if (belt.name() == "lower") hints = &controller()->LowerBelts;
  if (!hints) return;
  for (const ObjectRef& hint : *hints) {
    setColliderEnabled(hint, false, "belt place hint");
    if (auto* clip = needComponent<ClipAnimation>(hint, "belt place hint")) clip->setEnabled(false);
  }
}

// The old display comes off and goes aside; the broken parts wake once it has gone.
void CollisionWatch::DisplayColl(DraggableItem& item) {
  WATCHManager& m = *controller();
  const ObjectRef display = item.object().ref();
  restoreItemOrder(item);
  hide(m.ArrowIndicator, "ArrowIndicator");
  hide(m.indicator, "indicator");
  lockItem(item);
  // The watch is open through its display: the steel cover's way is closed, so its nuts stop
  // and the cover cannot be lifted in the middle of the repair.
  for (const ObjectRef& nut : m.Nuts) {
    setColliderEnabled(nut, false, "Nuts");
    setAnimatorEnabled(nut, false, "Nuts");
  }
  setColliderEnabled(m.backSteel, false, "backSteel");
  if (TextController* caption = TextController::of(world())) caption->StepDone();
  moveWorld(display, kDisplayAway, kMoveSeconds)
      .onStart(playBackSwipe)
      .onComplete(withLevel([](WATCHManager& level) { activateBrokenParts(level.BrokenParts); }));
  closeThisTarget();
}

void CollisionWatch::stayReactions(GameObject& /*staying*/, DraggableItem* item) {
  if (!item || !controller()) return;
  if (item->itemWorking == ItemWorking::Rust) Rust(*item);
}

// The remover rubs the rust patch away, a hundredth of its alpha per physics step.
void CollisionWatch::Rust(DraggableItem& tool) {
  fadeOut(
      tool, kRustFadeStep, [this] { ++completedTask; }, [this, &tool] { putRemoverAway(tool); });
}

void CollisionWatch::putRemoverAway(DraggableItem& tool) {
  const ObjectRef remover = tool.object().ref();
  playTaskComplete(controller()->EndParticle);
  lockItemColliderKept(tool);
  moveWorld(remover, kRemoverAway, kMoveSeconds).onStart(playBackSwipe).onComplete([this] {
    LevelDone();
  });
  hide(controller()->indicator, "indicator");
}

void CollisionWatch::LevelDone() {
  WATCHManager* m = controller();
  if (!m) return;
  show(m->nextBtn, "nextBtn");
  world().store().set(store_keys::kMobile, 2);
  playTaskComplete(m->EndParticle);
}

void CollisionWatch::DelayNewParts() {
  completionCheck(withLevel([this](WATCHManager& m) {
    playTaskComplete(m.EndParticle);
    swapTrays(m.tray, kTrayOut, m.newtray, kNewTrayIn);
    // At once, while the trays are still moving.
    enableColliders(m.NewTrayColl, "NewTrayColl");
  }));
}

void CollisionWatch::PutBackDisplay() {
  completionCheck(withLevel([this](WATCHManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.DisplayNew, kNewDisplayIn, kMoveSeconds);
    moveLocal(m.newtray, kTrayOut, kMoveSeconds);
  }));
}

void CollisionWatch::NailsPlaced() {
  completionCheck(withLevel([this](WATCHManager& m) {
    playTaskComplete(m.EndParticle);
    moveLocal(m.nailtray, kNailTrayAway, kMoveSeconds)
        .onComplete(withLevel([this](WATCHManager& level) {
          setColliderEnabled(level.Rust, true, "Rust");
          moveLocal(level.rustRemover, kRemoverIn, kMoveSeconds);
        }));
  }));
}

}  // namespace fb::watch
