#include "apps/web/web_probe.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/common/object_references.h"
#include "apps/web/web_app.h"
#include "apps/web/web_references.h"
#include "platform/render/text_layout.h"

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

// Text sizes count in canvas units in the UI and in hundredths of a world unit elsewhere.
constexpr float kTextUnitsPerWorldUnit = 100;

render::TextAlign layoutAlign(Text::Align a) {
  switch (a) {
    case Text::Align::Left:
      return render::TextAlign::Left;
    case Text::Align::Right:
      return render::TextAlign::Right;
    default:
      return render::TextAlign::Center;
  }
}

// The object's transform as drawn: its own and its parents', each with its animation's pose.
Affine drawnMatrix(const GameObject& o) {
  const GameObject* parent = o.parent().get();
  const Affine above = parent ? drawnMatrix(*parent) : Affine{};
  const auto& pose = o.animPose();
  return above * o.localMatrix() *
         Affine::trs(pose.offset, pose.rotation, {pose.scale, pose.scale});
}

// One drawn text: where its letters are, how tall its em is and its colour, in CSS pixels.
void describeText(World& world, WebApp& app, const GameObject& o, const Text& text,
                  nlohmann::json& out) {
  const bool ui = world.isUI(o);
  const Camera& camera = world.camera();
  const auto toScreen = [&](Vec2 p) {
    return ui ? CanvasSpace::canvasToScreen(camera, p) : camera.worldToScreen(p);
  };
  const render::GlyphAtlas& glyphs = app.glyphs();
  const float unit = ui ? text.fontSize : text.fontSize / kTextUnitsPerWorldUnit;
  const Affine m =
      drawnMatrix(o) * Affine::trs({}, 0, {unit / glyphs.emPixels, unit / glyphs.emPixels});
  const WebCanvas& canvas = app.canvas();
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const render::GlyphQuad& g :
       render::layoutText(glyphs, text.text, layoutAlign(text.align))) {
    for (Vec2 corner : {Vec2{g.left, g.top}, Vec2{g.right, g.bottom}}) {
      const Vec2 css = canvas.toCss(toScreen(m.apply(corner)));
      minX = std::min(minX, css.x);
      maxX = std::max(maxX, css.x);
      minY = std::min(minY, css.y);
      maxY = std::max(maxY, css.y);
    }
  }
  if (minX > maxX) return;  // nothing but blanks
  const Vec2 base = canvas.toCss(toScreen(m.apply({0, 0})));
  const Vec2 emTop = canvas.toCss(toScreen(m.apply({0, glyphs.emPixels})));
  out.push_back(
      {{"path", objectPath(o)},
       {"text", text.text},
       {"em", std::hypot(emTop.x - base.x, emTop.y - base.y)},
       {"color", {text.color.r, text.color.g, text.color.b, text.color.a * o.animPose().alpha}},
       {"box", {{"left", minX}, {"top", minY}, {"right", maxX}, {"bottom", maxY}}}});
}

void describeTexts(World& world, WebApp& app, const GameObject& o, nlohmann::json& out) {
  if (!o.activeSelf()) return;
  const auto* text = o.get<Text>();
  if (text && text->enabled() && text->color.a > 0 && !text->text.empty())
    describeText(world, app, o, *text, out);
  for (ObjectRef child : o.children())
    if (const GameObject* c = child.get()) describeTexts(world, app, *c, out);
}

}  // namespace

void setProbeTarget(WebApp* app) {
  target = app;
}

}  // namespace fb::web

using fb::web::target;

extern "C" {

// {"found":true,"active":true,"ui":false,"touch":{..},"sprite":{..},"position":{..},
//  "onScreen":true,"collider":"on"|"off"|"none","alpha":1,"takesPointer":true,"openTarget":false,
//  "particles":24,"particleCount":28 (a particle effect's live particles, and how many a burst
//  has in the scene)}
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
  if (const auto* burst = o->get<fb::ParticleEffect>()) {
    j["particles"] = burst->particles().size();
    j["particleCount"] = burst->count;
  }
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

// [{"path","text","em","color":[r,g,b,a],"box":{"left","top","right","bottom"}}...]: every
// text drawn now, with the height of its em and the box of its letters in CSS pixels, for the
// browser tests that measure how readable the game's lettering is.
EMSCRIPTEN_KEEPALIVE const char* fb_web_texts() {
  nlohmann::json texts = nlohmann::json::array();
  if (target) {
    fb::World& world = target->game().world();
    for (fb::ObjectRef root : world.roots())
      if (const fb::GameObject* o = root.get()) fb::web::describeTexts(world, *target, *o, texts);
  }
  return fb::web::reply(texts);
}

// The browser's back button, which the page turns into one press of the back key.
EMSCRIPTEN_KEEPALIVE void fb_web_back() {
  if (target) target->pointer().backTap();
}

}  // extern "C"
