/*
 * Works out where on the virtual screen an object is touched, and words such places for messages.
 * World objects go through the camera's mapping and UI objects through the canvas mapping; both
 * give a TouchPoint that keeps the unmapped place beside its pixels. Nothing is kept between
 * calls, so a result holds only for the camera as it was.
 */
#include "apps/sim/touch_points.h"

#include <cstdio>

#include "platform/world.h"

namespace fb::sim {
namespace {

bool inPicture(World& world, Vec2 screen) {
  return world.camera().viewport.contains(screen);
}

std::string pair(Vec2 p) {
  // Room for two floats of any size: at most 43 characters each, plus brackets, comma, blank and
  // the closing NUL.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return buffer;
}

}  // namespace

Vec2 centreOf(const GameObject& object) {
  if (const auto* collider = object.get<Collider>()) return collider->worldBounds().center();
  return spriteCentreOf(object);
}

Vec2 spriteCentreOf(const GameObject& object) {
  if (const auto* sprite = object.get<Sprite>()) return sprite->worldBounds().center();
  return object.worldPosition().xy();
}

TouchPoint touchPointAt(World& world, Vec2 worldPoint) {
  TouchPoint t;
  t.place = worldPoint;
  t.screen = world.camera().worldToScreen(worldPoint);
  // The point has to pass twice, in world units against the visible world and in pixels against
  // the viewport.
  t.onScreen = world.camera().visibleWorld().contains(worldPoint) && inPicture(world, t.screen);
  return t;
}

TouchPoint touchPointOf(World& world, const GameObject& object) {
  if (!world.isUI(object)) return touchPointAt(world, centreOf(object));
  TouchPoint t;
  t.ui = true;
  // The place is in canvas units here, so it is not compared with the visible world; only the
  // pixel test applies.
  t.place = world.uiBounds(object).center();
  t.screen = CanvasSpace::canvasToScreen(world.camera(), t.place);
  t.onScreen = inPicture(world, t.screen);
  return t;
}

std::string describePlace(const TouchPoint& point) {
  return (point.ui ? "canvas " : "") + pair(point.place);
}

std::string describeView(World& world, bool ui) {
  Rect view = world.camera().visibleWorld();
  if (ui) {
    const Rect& picture = world.camera().viewport;
    // Screen y grows downwards, so the picture's maxY is its bottom edge and gives the low canvas
    // corner.
    const Vec2 low = CanvasSpace::screenToCanvas(world.camera(), {picture.minX, picture.maxY});
    const Vec2 high = CanvasSpace::screenToCanvas(world.camera(), {picture.maxX, picture.minY});
    view = {low.x, low.y, high.x, high.y};
  }
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "the view shows %sx %.2f..%.2f, y %.2f..%.2f",
                ui ? "canvas " : "", static_cast<double>(view.minX), static_cast<double>(view.maxX),
                static_cast<double>(view.minY), static_cast<double>(view.maxY));
  return buffer;
}

}  // namespace fb::sim
