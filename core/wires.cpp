/*
 * Draws a wire as a line through scene objects that serve as its points. AttacherObjects creates
 * the wire when enabled, pins the first point and remembers the last, which its update keeps on
 * the moving object. Meanwhile the wire's ThreadRenderer copies the points' positions into the
 * LineRenderer.
 */
#include "core/wires.h"

#include "core/scene_ops.h"

namespace fb {

void ThreadRenderer::reflect(Reflect& r) {
  r.field("arrayOfThreadPoints", arrayOfThreadPoints);
}

// Taken when the wire is made, so the attacher that made it can find its last point at once.
void ThreadRenderer::awake() {
  if (auto* line = object().get<LineRenderer>()) myThreadRenderer = line->refAs<LineRenderer>();
  // Fixed from here on: update indexes the array up to this length, so the array must not shrink
  // later.
  length = static_cast<int32_t>(arrayOfThreadPoints.size());
  if (LineRenderer* line = myThreadRenderer.get()) line->points.resize(static_cast<size_t>(length));
}

void ThreadRenderer::update() {
  LineRenderer* line = myThreadRenderer.get();
  if (!line) return;
  line->points.resize(static_cast<size_t>(length));
  // A point whose object is gone is passed over, and the line keeps the last position stored for
  // it.
  for (int32_t i = 0; i < length; ++i)
    if (GameObject* p = arrayOfThreadPoints[static_cast<size_t>(i)].get())
      line->points[static_cast<size_t>(i)] = p->worldPosition();
}

void AttacherObjects::reflect(Reflect& r) {
  r.field("startingStaticPoint", startingStaticPoint);
  r.field("endingMovingPoint", endingMovingPoint);
  r.field("ThreadPrefab", ThreadPrefab);
  r.field("threadMaterial", threadMaterial, {.optional = true});
  r.field("threadColor", threadColor);
  r.field("threadWidth", threadWidth);
  r.field("threadArray", threadArray, {.optional = true});
}

void AttacherObjects::onEnable() {
  // Runs at each enabling: another wire joins threadArray, and endPoint passes to the newest one
  // that has points.
  const ObjectRef wire = world().instantiate(ThreadPrefab);
  GameObject* w = need(wire, "ThreadPrefab");
  if (!w) return;
  w->setActive(true);
  threadArray.push_back(wire);
  ThreadRenderer* thread = w->get<ThreadRenderer>();
  threadUsing = thread ? thread->refAs<ThreadRenderer>() : Ref<ThreadRenderer>{};
  if (LineRenderer* line = w->get<LineRenderer>()) {
    if (!threadMaterial.empty()) line->material = threadMaterial;
    // A uniform, fully opaque wire whatever the alpha of its colour.
    Color opaque = threadColor;
    opaque.a = 1;
    line->gradient = {{opaque, 0}, {opaque, 1}};
    line->startWidth = threadWidth;
    line->endWidth = threadWidth;
  }
  // front() and back() below need at least one point. With exactly one, both name the same object,
  // and update moves it off the fixed point.
  if (!thread || thread->arrayOfThreadPoints.empty()) {
    world().log().warn("wire template has no points");
    return;
  }
  if (GameObject* first = thread->arrayOfThreadPoints.front().get())
    if (GameObject* fixed = need(startingStaticPoint, "startingStaticPoint"))
      first->setWorldPosition(fixed->worldPosition());
  endPoint = thread->arrayOfThreadPoints.back();  // the point at length - 1
}

void AttacherObjects::update() {
  GameObject* end = endPoint.get();
  GameObject* moving = endingMovingPoint.get();
  if (end && moving) end->setWorldPosition(moving->worldPosition());
}

void ThreadHandler::onPress() {
  // Reaches only the wires present at the press; one created later keeps its own layer until the
  // next press.
  for (const ObjectRef& wire : world().findByTag("Thread"))
    if (auto* line = wire->get<LineRenderer>()) line->layer = "Drag_Layer";
}

}  // namespace fb
