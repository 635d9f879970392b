#include "core/item_shadow.h"

#include "core/draggable_item.h"

namespace fb {

namespace {

// The outline colour of the house style, mostly see-through: a shadow, not a black blot.
constexpr Color kShadowTint{0.17f, 0.13f, 0.25f, 0.3f};
// World units to the lower right: resting on the bench, and lifted while held.
constexpr Vec3 kRestingOffset{0.06f, -0.09f, 0};
constexpr Vec3 kHeldOffset{0.18f, -0.28f, 0};
constexpr float kHeldGrowth = 1.06f;

}  // namespace

void ItemShadow::attach(World& world, GameObject& item) {
  if (!item.get<Sprite>()) return;
  for (const ObjectRef& child : item.children())
    if (child && child->get<ItemShadow>()) return;
  const ObjectRef shadow = world.create("Shadow", item.ref());
  shadow->add<Sprite>();
  shadow->add<ItemShadow>().update();
}

void ItemShadow::update() {
  GameObject* item = object().parent().get();
  const Sprite* picture = item ? item->get<Sprite>() : nullptr;
  Sprite* s = object().get<Sprite>();
  if (!picture || !s) return;
  const auto* draggable = item->get<DraggableItem>();
  const bool held = draggable && !draggable->stop;
  s->image = picture->image;
  s->size = picture->size;
  s->layer = picture->layer;
  s->order = picture->order - 1;
  s->visible = picture->visible;
  s->color = kShadowTint;
  s->color.a = kShadowTint.a * picture->color.a;
  const float growth = held ? kHeldGrowth : 1.0f;
  object().setLocalScale({growth, growth, 1});
  object().setWorldPosition(item->worldPosition() + (held ? kHeldOffset : kRestingOffset));
}

}  // namespace fb
