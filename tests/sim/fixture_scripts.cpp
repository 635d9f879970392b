/*
 * Drives the fixture scenes: scripts react to start, pointer and trigger events by moving objects
 * and writing to the game log and the store. The bench installs the drop-target predicates as it
 * awakes; these read the same `open` flags that the slot and the spot clear, so a filled slot or a
 * finished spot stops being a target. Dragging only moves an item, while the trigger handlers
 * decide whether it is taken or rubs something away.
 */
#include "tests/sim/fixture_scripts.h"

#include "platform/services/adverts.h"
#include "platform/services/app_services.h"
#include "platform/store/store.h"

namespace fb::sim::test {
namespace {

Vec2 pointerInWorld(World& w) {
  return w.camera().screenToWorld(w.input().pointer);
}

// The predicates look components up at each call and store nothing, so they follow the scene as it
// changes: an object whose FixtureDrag is gone is no longer an item.
void installDropInfo(World& w) {
  World::DropInfo& d = w.dropInfo();
  d.isItem = [](const GameObject& o) { return o.get<FixtureDrag>() != nullptr; };
  d.isOpenTarget = [](const GameObject& o) {
    const auto* slot = o.get<FixtureSlot>();
    const auto* spot = o.get<FixtureSpot>();
    return (slot && slot->open) || (spot && spot->open);
  };
  // Judges the kind only, since openness is asked through isOpenTarget. An object with both a slot
  // and a spot is judged as a slot.
  d.accepts = [](const GameObject& target, const GameObject& item) {
    const auto* drag = item.get<FixtureDrag>();
    if (!drag) return false;
    if (const auto* slot = target.get<FixtureSlot>()) return slot->itemType == drag->itemType;
    return target.get<FixtureSpot>() && drag->itemType == FixtureKind::Buffer;
  };
}

}  // namespace

void FixtureMenu::start() {
  world().log().game("menu started");
  world().adverts().initialise();
}

void FixtureBench::awake() {
  installDropInfo(world());
}

void FixtureBench::update() {
  if (world().input().backKey) world().log().game("back key");
}

void FixtureBench::Reset() {
  world().log().game("reset");
}

void FixtureBench::reflect(Reflect& r) {
  r.field("tray", tray);
  r.field("parts", parts);
  r.field("sparks", sparks, {.optional = true});
  r.field("taps", taps, {.optional = true});
  r.method("Reset", &FixtureBench::Reset);
}

void FixtureTap::onPress() {
  world().log().game("pressed " + object().name());
}

void FixtureTap::onRelease() {
  world().log().game("released " + object().name());
  world().store().set("Taps", world().store().get("Taps") + 1);
}

void FixtureQuit::onPress() {
  world().app().quit();
}

void FixtureMover::onPress() {
  moveWorld(object().ref(), object().worldPosition() + Vec3{3, 0, 0}, 1.0f).onComplete([this] {
    world().log().game("moved");
  });
}

void FixtureDrag::onPress() {
  // The offset keeps the item from jumping to the pointer. An item at (5, 2) pressed at (4, 2)
  // gives (1, 0), so a pointer at (6, 2) later puts it at (7, 2).
  grab_ = object().worldPosition().xy() - pointerInWorld(world());
  if (slideIn.isSet()) moveWorld(slideIn, {0, -2, 0}, 1.0f);
}

void FixtureDrag::onDrag() {
  const Vec2 p = pointerInWorld(world()) + grab_;
  object().setWorldPosition({p.x, p.y, object().worldPosition().z});
}

void FixtureDrag::onRelease() {
  world().log().game("dropped " + object().name());
}

void FixtureDrag::reflect(Reflect& r) {
  r.enumField("itemType", itemType, kFixtureKinds, "ItemType");
  r.field("myMainObj", myMainObj, {.optional = true});
  r.field("slideIn", slideIn, {.optional = true});
}

void FixtureSlot::onTriggerEnter(Collider& other) {
  auto* drag = other.object().get<FixtureDrag>();
  if (!open || !drag || drag->itemType != itemType) return;
  // An item that names its home fits only there; with myMainObj unset, a slot of the right kind is
  // enough.
  if (drag->myMainObj.isSet() && !(drag->myMainObj == object().ref())) return;
  // Closed before the glide, not after it, so a second item touching during that second is turned
  // away.
  open = false;
  GameObject& item = other.object();
  world().log().game("took " + item.name());
  world().store().set("Placed", world().store().get("Placed") + 1);
  // Without its drag script the item cannot be pulled away by the pointer during the glide. From
  // here on only `item` is used, not `drag`.
  world().destroyComponent(*drag);
  moveWorld(item.ref(), object().worldPosition(), 1.0f).onComplete([this] {
    world().log().game("placed on " + object().name());
  });
}

void FixtureSlot::reflect(Reflect& r) {
  r.enumField("itemType", itemType, kFixtureKinds, "ItemType");
}

void FixtureSpot::onTriggerStay(Collider& other) {
  auto* drag = other.object().get<FixtureDrag>();
  auto* sprite = object().get<Sprite>();
  if (!open || !drag || drag->itemType != FixtureKind::Buffer || !sprite) return;
  // From alpha 1 the steps give 0.75, 0.5, 0.25 and 0, so the fourth contact closes the spot and
  // logs it once.
  sprite->setAlpha(sprite->alpha() - 0.25f);
  if (sprite->alpha() > 0) return;
  open = false;
  world().log().game("clean " + object().name());
}

void registerFixtureScripts(ScriptRegistry& registry) {
  registry.add<FixtureMenu>("FixtureMenu");
  registry.add<FixtureBench>("FixtureBench");
  registry.add<FixtureTap>("FixtureTap");
  registry.add<FixtureQuit>("FixtureQuit");
  registry.add<FixtureMover>("FixtureMover");
  registry.add<FixtureDrag>("FixtureDrag");
  registry.add<FixtureSlot>("FixtureSlot");
  registry.add<FixtureSpot>("FixtureSpot");
}

}  // namespace fb::sim::test
