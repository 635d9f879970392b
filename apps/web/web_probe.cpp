#include "apps/web/web_probe.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/common/object_references.h"
#include "apps/web/web_app.h"
#include "apps/web/web_references.h"

namespace fb::web {
namespace {

WebApp* target = nullptr;           // not owned: main() keeps the app for the page's whole life
std::string answer;                 // the last answer, read by the page right after the call
std::vector<unsigned char> texels;  // the last page read, likewise

const char* reply(const nlohmann::json& j) {
  answer = j.dump();
  return answer.c_str();
}

// The world point a finger aims at: the collider's centre, else the sprite's, else the
// object's position.
Vec2 aimOf(const GameObject& o) {
  if (const auto* c = o.get<Collider>()) return c->worldBounds().center();
  if (const auto* s = o.get<Sprite>()) return s->worldBounds().center();
  return o.worldPosition().xy();
}

nlohmann::json cssPoint(const WebCanvas& canvas, Vec2 screen) {
  const Vec2 css = canvas.toCss(screen);
  return {{"x", css.x}, {"y", css.y}};
}

}  // namespace

void setProbeTarget(WebApp* app) {
  target = app;
}

}  // namespace fb::web

using fb::web::target;

extern "C" {

// {"found":true,"active":true,"ui":false,"touch":{..},"sprite":{..},"position":{..},
//  "onScreen":true,"collider":"on"|"off"|"none","alpha":1,"takesPointer":true,"openTarget":false}
// Points are CSS pixels on the canvas: where a finger presses it (its collider's centre, or
// its rectangle's for UI), its sprite's centre and its own position.
EMSCRIPTEN_KEEPALIVE const char* fb_web_probe(const char* path) {
  using nlohmann::json;
  if (!target) return fb::web::reply({{"found", false}, {"why", "the game is not running"}});
  fb::World& world = target->game().world();
  std::string why;
  fb::GameObject* o = fb::web::findReferenced(world, path, &why);
  if (!o) return fb::web::reply({{"found", false}, {"why", why}});
  const fb::Camera& camera = world.camera();
  const fb::web::WebCanvas& canvas = target->canvas();
  json j{{"found", true},
         {"path", fb::objectPath(*o)},
         {"active", o->activeInHierarchy()},
         {"ui", world.isUI(*o)}};
  fb::Vec2 touch, spriteCentre, position;
  bool inView = true;
  if (world.isUI(*o)) {
    touch = fb::CanvasSpace::canvasToScreen(camera, world.uiBounds(*o).center());
    spriteCentre = touch;
    position = touch;
  } else {
    const fb::Vec2 aim = fb::web::aimOf(*o);
    touch = camera.worldToScreen(aim);
    const auto* sprite = o->get<fb::Sprite>();
    spriteCentre =
        camera.worldToScreen(sprite ? sprite->worldBounds().center() : o->worldPosition().xy());
    position = camera.worldToScreen(o->worldPosition().xy());
    inView = camera.visibleWorld().contains(aim);
  }
  j["touch"] = fb::web::cssPoint(canvas, touch);
  j["sprite"] = fb::web::cssPoint(canvas, spriteCentre);
  j["position"] = fb::web::cssPoint(canvas, position);
  j["onScreen"] = inView && camera.viewport.contains(touch);
  const auto* collider = o->get<fb::Collider>();
  j["collider"] = !collider ? "none" : collider->enabled() ? "on" : "off";
  const auto* sprite = o->get<fb::Sprite>();
  j["alpha"] = sprite ? sprite->alpha() : 1.0f;
  bool takesPointer = false;
  for (const auto& c : o->components()) {
    const fb::Behaviour* b = c->asBehaviour();
    if (b && !b->destroyed() && b->enabled() && b->handlesPointer()) takesPointer = true;
  }
  j["takesPointer"] = takesPointer;
  const auto& drops = world.dropInfo();
  j["openTarget"] = drops.isOpenTarget && drops.isOpenTarget(*o);
  return fb::web::reply(j);
}

// {"found":true,"mainObj":"Camera Inside/Parts Tray/Chip Slot"|null,"targets":[...]}: where an
// item belongs (the target its myMainObj names) and the open drop targets that take it now, as
// paths, for the browser tests' deliver and rub.
EMSCRIPTEN_KEEPALIVE const char* fb_web_targets(const char* path) {
  if (!target) return fb::web::reply({{"found", false}, {"why", "the game is not running"}});
  fb::World& world = target->game().world();
  std::string why;
  fb::GameObject* item = fb::web::findReferenced(world, path, &why);
  if (!item) return fb::web::reply({{"found", false}, {"why", why}});
  const fb::GameObject* own = fb::web::fieldObject(world, *item, "myMainObj");
  nlohmann::json targets = nlohmann::json::array();
  for (fb::GameObject* t : fb::web::openTargetsFor(world, *item))
    targets.push_back(fb::objectPath(*t));
  return fb::web::reply({{"found", true},
                         {"mainObj", own ? nlohmann::json(fb::objectPath(*own)) : nullptr},
                         {"targets", targets}});
}

// {"key": value, ...}: the game's store as it holds it now.
EMSCRIPTEN_KEEPALIVE const char* fb_web_store() {
  nlohmann::json j = nlohmann::json::object();
  if (target)
    for (const auto& [key, value] : target->game().store().entries()) j[key] = value;
  return fb::web::reply(j);
}

// {"scene":2,"frames":120,"gameTime":2.5,"realTime":2.5,"sceneFailed":false}: the active
// scene, the frames drawn so far and the game's clocks (realTime runs while the panel stops
// game time; both advance by at most the longest frame the game allows, so a busy browser's
// clock runs slow, not ahead of what was drawn).
EMSCRIPTEN_KEEPALIVE const char* fb_web_state() {
  if (!target) return fb::web::reply({{"scene", -1}, {"frames", 0}});
  fb::World& world = target->game().world();
  return fb::web::reply({{"scene", world.activeScene()},
                         {"frames", target->renderedFrames()},
                         {"gameTime", world.gameTime()},
                         {"realTime", world.realTime()},
                         {"sceneFailed", world.lastLoadFailed()}});
}

// The atlas pages drawn in the browser: see WebArt::figures().
EMSCRIPTEN_KEEPALIVE const char* fb_web_art() {
  if (!target) return fb::web::reply(nullptr);
  return fb::web::reply(target->art().figures());
}

// Keeps page `page` drawn beside the scenes' (-1: none) and answers where its sprites sit:
// {"layout": [{"id","x","y","w","h"}...]}. The browser tests compare pages with the build's.
EMSCRIPTEN_KEEPALIVE const char* fb_web_art_inspect(int page) {
  if (!target) return fb::web::reply(nullptr);
  target->art().inspect(page);
  return fb::web::reply({{"layout", target->art().layout(page)}});
}

// The inspected page's texels (premultiplied RGBA, top row first), kept until the next call;
// null while it is not drawn.
EMSCRIPTEN_KEEPALIVE const unsigned char* fb_web_art_texels(int page) {
  auto& texels = fb::web::texels;
  texels.clear();
  if (target) texels = target->art().readPage(page);
  return texels.empty() ? nullptr : texels.data();
}

// The browser's back button, which the page turns into one press of the back key.
EMSCRIPTEN_KEEPALIVE void fb_web_back() {
  if (target) target->pointer().backTap();
}

}  // extern "C"
