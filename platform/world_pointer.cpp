// Pointer input: a single pointer. A press goes to the topmost thing under it that takes
// presses: UI buttons (and UI blockers) first, then world objects whose scripts handle the
// pointer, by draw layer, then draw order, then scene order. Drag every frame while held;
// release to the pressed object wherever the pointer is.
#include <algorithm>
#include <array>

#include "platform/world.h"
#include "platform/world_internal.h"

namespace fb {

namespace {
bool handlesPointer(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isLive() && b->handlesPointer())
      return true;
  return false;
}

template <class Fn>
void forEachPointerBehaviour(World& w, ObjectRef target, Fn&& fn) {
  GameObject* o = target.get();
  if (!o) return;
  // Taken first (a handler may add or remove scripts), without allocating: an object has a
  // handful of pointer scripts at most.
  constexpr size_t kMost = 8;
  std::array<SlotId, kMost> ids;
  size_t count = 0;
  for (auto& c : o->components())
    if (Behaviour* b = c->asBehaviour(); b && b->handlesPointer() && count < kMost)
      ids[count++] = c->id();
  for (size_t i = 0; i < count; ++i) {
    auto* b = static_cast<Behaviour*>(w.resolveComponent(ids[i]));
    if (b && b->isLive()) fn(*b);
  }
}
}  // namespace

Rect World::uiBounds(const GameObject& o) const {
  if (auto* s = o.get<Sprite>()) return s->worldBounds();
  return {};
}

ObjectRef World::pointerTarget(Vec2 screen) const {
  // UI first: the last drawn (deepest in hierarchy order) element under the pointer wins.
  const Vec2 canvasPoint = CanvasSpace::screenToCanvas(camera_, screen);
  const GameObject* bestUI = nullptr;
  uint64_t bestUISerial = 0;
  const Vec2 worldPoint = camera_.screenToWorld(screen);
  const GameObject* bestWorld = nullptr;
  std::tuple<int, int, uint64_t> bestWorldKey{};
  walk([&](GameObject& o) {
    if (!o.live() || !o.activeInHierarchy()) return;
    if (isUI(o)) {
      auto* button = o.get<UIButton>();
      auto* sprite = o.get<Sprite>();
      const bool takes = (button && button->enabled()) || (sprite && sprite->blocksPointer);
      if (!takes || !sprite || !uiBounds(o).contains(canvasPoint)) return;
      if (!bestUI || o.serial() > bestUISerial) {
        bestUI = &o;
        bestUISerial = o.serial();
      }
      return;
    }
    auto* col = o.get<Collider>();
    if (!col || !col->enabled() || !handlesPointer(o) || !col->containsPoint(worldPoint)) return;
    const Sprite* s = o.get<Sprite>();
    const std::tuple<int, int, uint64_t> key{s ? project_.layerRank(s->layer) : -1000,
                                             s ? s->order : -1000000, o.serial()};
    if (!bestWorld || key > bestWorldKey) {
      bestWorld = &o;
      bestWorldKey = key;
    }
  });
  if (bestUI) return bestUI->ref();
  return bestWorld ? bestWorld->ref() : ObjectRef{};
}

void World::dispatchPointer() {
  const bool pressEdge = input_.pointerDown && !previousInput_.pointerDown;
  const bool releaseEdge = !input_.pointerDown && previousInput_.pointerDown;

  if (pressEdge) {
    pressed_ = {};
    pressedButton_ = {};
    const ObjectRef target = pointerTarget(input_.pointer);
    if (GameObject* o = target.get()) {
      if (isUI(*o)) {
        if (auto* button = o->get<UIButton>(); button && button->interactable) {
          button->held_ = true;
          pressedButton_ = button->id();
        }
      } else {
        pressed_ = target;
        forEachPointerBehaviour(*this, pressed_, [](Behaviour& b) { b.onPress(); });
      }
    }
    return;
  }
  if (input_.pointerDown) {
    if (pressed_) forEachPointerBehaviour(*this, pressed_, [](Behaviour& b) { b.onDrag(); });
    return;
  }
  if (releaseEdge) {
    const ObjectRef released = pressed_;
    pressed_ = {};
    forEachPointerBehaviour(*this, released, [](Behaviour& b) { b.onRelease(); });
    if (auto* button = static_cast<UIButton*>(resolveComponent(pressedButton_))) {
      button->held_ = false;
      // A click counts when the pointer comes up over the same, still interactable button.
      const Vec2 canvasPoint = CanvasSpace::screenToCanvas(camera_, input_.pointer);
      if (button->interactable && button->isLive() &&
          uiBounds(button->object()).contains(canvasPoint) &&
          pointerTarget(input_.pointer) == button->object().ref()) {
        const ObjectRef target = button->target;
        const std::string method = button->method;
        if (button->textArgument)
          sendTextMessage(target, method, *button->textArgument);
        else
          sendMessage(target, method, button->argument);
      }
    }
    pressedButton_ = {};
  }
}

}  // namespace fb
