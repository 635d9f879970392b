/*
 * Walks the object tree once per build, records each visible shape as a Drawable with its
 * transform, alpha and shade already accumulated, then turns those records into screen-space
 * vertices. World shapes are sorted before they are emitted; canvas shapes keep the order of the
 * walk and follow them, so they land on top. The emit methods read the two screen maps and the
 * view from members, so build() has to set these first. Drawables point at live components, so the
 * world must not change between collecting and emitting.
 */
#include "platform/render/scene_batcher.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <typeinfo>

#include "platform/render/text_layout.h"
#include "platform/world.h"

namespace fb::render {
namespace {

// World units are drawn at 100 art pixels each; canvas units are art pixels.
constexpr float kPixelsPerUnit = 100;

// The affine map of a point-mapping function that is affine itself (camera and canvas maps).
template <class F>
Affine affineOf(F&& map) {
  // Three samples fix an affine map: the image of the origin is the translation, and the images of
  // the unit vectors minus it are the columns. For p -> (2x + 5, -2y + 7) the samples are (5, 7),
  // (7, 7) and (5, 5), which gives {2, 0, 0, -2, 5, 7}.
  const Vec2 o = map(Vec2{0, 0}), x = map(Vec2{1, 0}), y = map(Vec2{0, 1});
  return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

// Clamping comes first because converting an out-of-range float to an integer is undefined. The
// added 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Straight colour to the premultiplied bytes the blend state expects.
struct Rgba {
  uint8_t r, g, b, a;
};
// Shade darkens the colour but leaves the alpha alone, so a darkened shape covers as much as
// before. With red 1, alpha 0.5 and shade 0.75, red becomes 96 and alpha 128.
Rgba premultiplied(Color c, float alpha, float shade) {
  const float a = std::clamp(c.a * alpha, 0.0f, 1.0f);
  return {toByte(c.r * shade * a), toByte(c.g * shade * a), toByte(c.b * shade * a), toByte(a)};
}
void setColor(Vertex& v, Rgba c) {
  v.r = c.r;
  v.g = c.g;
  v.b = c.b;
  v.a = c.a;
}

TextAlign alignOf(Text::Align a) {
  switch (a) {
    case Text::Align::Left:
      return TextAlign::Left;
    case Text::Align::Right:
      return TextAlign::Right;
    default:
      return TextAlign::Center;
  }
}

}  // namespace

void SceneBatcher::build(World& world, FrameGeometry& out) {
  out.clear();
  world_.clear();
  ui_.clear();
  // Counters and sequence restart with each build, while roles_ and warned_ deliberately live on:
  // one is a cache, the other keeps a warning from repeating every frame.
  stats_ = {};
  sequence_ = 0;
  const Camera& camera = world.camera();
  worldToScreen_ = affineOf([&](Vec2 p) { return camera.worldToScreen(p); });
  canvasToScreen_ = affineOf([&](Vec2 p) { return CanvasSpace::canvasToScreen(camera, p); });
  view_ = camera.viewport;

  for (ObjectRef root : world.roots())
    if (GameObject* o = root.get()) collect(world, *o, Inherited{});

  // std::sort is not stable, so the unique sequence number is what keeps equal shapes from
  // swapping between frames. At the same rank and order, sequence 3 is drawn before 7 and ends up
  // beneath it.
  std::sort(world_.begin(), world_.end(), [](const Drawable& a, const Drawable& b) {
    return std::tie(a.rank, a.order, a.sequence) < std::tie(b.rank, b.order, b.sequence);
  });
  for (const Drawable& d : world_) emit(world, d, out);
  for (const Drawable& d : ui_) emit(world, d, out);
  out.finish();
}

// Depth-first: an object's own components are numbered before its children's, so on a tie children
// draw over their parent. An inactive or destroyed object hides its whole subtree. Transform,
// shade and the canvas flag pass down to children; the pose's alpha applies to this object alone.
void SceneBatcher::collect(World& world, GameObject& object, const Inherited& parent) {
  if (!object.activeSelf() || object.destroyed()) return;
  Inherited here = parent;
  const auto& pose = object.animPose();
  float poseScale = pose.scale;

  // Whether this object starts the canvas or is a held button decides how it and its
  // children are drawn.
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    const Role role = roleOf(*c);
    // Only ever switched on, so everything below a canvas stays in canvas space.
    if (role == Role::Canvas) here.ui = true;
    if (role == Role::Button) {
      const auto& button = static_cast<const UIButton&>(*c);
      // Scale and shade both reach the children through `here`, so a held button darkens its label
      // too. Held buttons nested in each other multiply: 0.75 * 0.75 = 0.5625.
      if (button.held() && button.pressedLook) {
        poseScale *= kPressedScale;
        here.shade *= kPressedShade;
      }
    }
  }
  // The rightmost factor acts first: a point takes the animation pose, then the object's local
  // matrix, then the parents' transforms. The pose therefore works in the object's own space and
  // moves its children along.
  here.visual = parent.visual * object.localMatrix() *
                Affine::trs(pose.offset, pose.rotation, {poseScale, poseScale});

  for (const auto& owned : object.components()) {
    const Component* c = owned.get();
    if (c->destroyed()) continue;
    const Role role = roleOf(*c);
    if (role == Role::None || role == Role::Canvas || role == Role::Button) continue;
    Drawable d;
    // Taken before the visibility checks, so skipped components leave gaps in the numbering; only
    // the relative order counts.
    d.sequence = sequence_++;
    d.ui = here.ui;
    d.component = c;
    d.visual = here.visual;
    d.alpha = pose.alpha;
    d.shade = here.shade;
    std::string_view layer = "Default";
    if (role == Role::Sprite) {
      const auto* s = static_cast<const Sprite*>(c);
      if (!s->enabled() || !s->visible || s->color.a * pose.alpha <= 0) continue;
      d.kind = Kind::Sprite;
      d.order = s->order;
      layer = s->layer;
    } else if (role == Role::Line) {
      const auto* l = static_cast<const LineRenderer*>(c);
      if (!l->enabled() || l->points.size() < 2) continue;
      d.kind = Kind::Line;
      d.order = l->order;
      layer = l->layer;
    } else if (role == Role::Particles) {
      const auto* p = static_cast<const ParticleEffect*>(c);
      if (p->particles().empty()) continue;
      d.kind = Kind::Particles;
      d.order = p->order;
      layer = p->layer;
    } else {
      const auto* t = static_cast<const Text*>(c);
      // The glyph atlas check here is what lets emitText() use glyphs_ without testing it again.
      if (!t->enabled() || t->text.empty() || !glyphs_) continue;
      d.kind = Kind::Text;
      d.order = t->order;
    }
    // Canvas shapes need no layer rank, since ui_ is never sorted; their order value has no effect
    // either. World texts, which set no layer, are ranked under "Default".
    if (d.ui) {
      ui_.push_back(d);
    } else {
      d.rank = world.project().layerRank(layer);
      world_.push_back(d);
    }
  }

  for (ObjectRef child : object.children())
    if (GameObject* o = child.get()) collect(world, *o, here);
}

SceneBatcher::Role SceneBatcher::roleOf(const Component& c) {
  // dynamic_cast per component and frame is costly with many scripts; the answer only depends
  // on the component's class.
  const std::type_index type(typeid(c));
  // Classes without a role are cached as None as well, so a script class pays for the failed casts
  // only once.
  auto it = roles_.find(type);
  if (it != roles_.end()) return it->second;
  Role role = Role::None;
  // The first match wins, and subclasses match too: a class derived from Sprite is drawn as one.
  // The static_casts in collect() and the emit methods rely on this answer.
  if (dynamic_cast<const Sprite*>(&c)) {
    role = Role::Sprite;
  } else if (dynamic_cast<const LineRenderer*>(&c)) {
    role = Role::Line;
  } else if (dynamic_cast<const ParticleEffect*>(&c)) {
    role = Role::Particles;
  } else if (dynamic_cast<const Text*>(&c)) {
    role = Role::Text;
  } else if (dynamic_cast<const Canvas*>(&c)) {
    role = Role::Canvas;
  } else if (dynamic_cast<const UIButton*>(&c)) {
    role = Role::Button;
  }
  roles_.emplace(type, role);
  return role;
}

void SceneBatcher::emit(World& world, const Drawable& d, FrameGeometry& out) {
  drawing_ = d.component;
  switch (d.kind) {
    case Kind::Sprite:
      emitSprite(world, d, out);
      break;
    case Kind::Line:
      emitLine(d, out);
      break;
    case Kind::Particles:
      emitParticles(world, d, out);
      break;
    case Kind::Text:
      emitText(d, out);
      break;
  }
}

// Tests the bounding box, so a rotated quad whose box reaches into the view is kept even if its
// corners miss it, and one that just touches the edge is kept too. The observer hears only of
// quads that pass, and its span points at the caller's local array, so it must copy whatever it
// wants to keep.
void SceneBatcher::addQuad(int texture, const Vertex (&q)[4], FrameGeometry& out) {
  const float minX = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
  const float maxX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
  const float minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
  const float maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
  if (maxX < view_.minX || minX > view_.maxX || maxY < view_.minY || minY > view_.maxY) {
    ++stats_.culled;
    return;
  }
  out.addQuad(texture, q);
  if (observer_) observer_({drawing_, texture, q, false});
}

void SceneBatcher::warnMissing(World& world, const std::string& image) {
  // insert() reports true only for a name not seen before, which limits the log to one line per
  // image for the batcher's lifetime.
  if (warned_.insert(image).second)
    world.log().warn("sprite image \"" + image + "\" is not in the atlas");
}

void SceneBatcher::emitSprite(World& world, const Drawable& d, FrameGeometry& out) {
  const auto& sprite = static_cast<const Sprite&>(*d.component);
  auto it = world.atlas().find(sprite.image);
  if (it == world.atlas().end()) {
    // A sprite without an image name draws nothing and is not worth a warning.
    if (!sprite.image.empty()) warnMissing(world, sprite.image);
    return;
  }
  const AtlasImage& img = it->second;
  Vec2 size = sprite.size;
  // A size of zero on both axes means the picture's natural size: a 200 x 50 image is 2 x 0.5
  // units in the world and 200 x 50 on the canvas.
  if (size.x == 0 && size.y == 0) {
    const float perPixel = d.ui ? 1.0f : 1.0f / kPixelsPerUnit;
    size = {static_cast<float>(img.w) * perPixel, static_cast<float>(img.h) * perPixel};
  }
  const Affine m = (d.ui ? canvasToScreen_ : worldToScreen_) * d.visual;
  const float hw = size.x * 0.5f, hh = size.y * 0.5f;
  const float u0 = static_cast<float>(img.x), v0 = static_cast<float>(img.y);
  const float u1 = u0 + static_cast<float>(img.w), v1 = v0 + static_cast<float>(img.h);
  // Local y points up while v grows down the page, so the upper corners pair with v0.
  const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const Rgba color = premultiplied(sprite.color, d.alpha, d.shade);
  Vertex q[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m.apply(local[i]);
    q[i].x = p.x;
    q[i].y = p.y;
    q[i].u = uv[i][0];
    q[i].v = uv[i][1];
    setColor(q[i], color);
  }
  // Counted before the view test, so culled sprites are included here as well as in `culled`.
  ++stats_.sprites;
  addQuad(img.page, q, out);
}

void SceneBatcher::emitLine(const Drawable& d, FrameGeometry& out) {
  if (!glyphs_) return;
  const auto& line = static_cast<const LineRenderer&>(*d.component);
  // The points go through the screen map alone, without d.visual: they are taken as world or
  // canvas positions already, unaffected by the object's transform or pose.
  const Affine& toScreen = d.ui ? canvasToScreen_ : worldToScreen_;
  const size_t n = line.points.size();
  // Width and colour run along the line's length.
  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) {
    const Vec2 s = line.points[i].xy() - line.points[i - 1].xy();
    along[i] = along[i - 1] + std::sqrt(s.x * s.x + s.y * s.y);
  }
  // When all points coincide the length is 0; dividing by 1 instead gives t = 0 throughout, hence
  // the start width and colour.
  const float total = along.back() > 0 ? along.back() : 1;
  // Unit normal to the left of the segment: (1, 0) gives (0, 1). A zero-length segment gives a
  // zero vector, which adds nothing to the sum at the joint.
  const auto normalOf = [](Vec2 a, Vec2 b) {
    const Vec2 s = b - a;
    const float len = std::sqrt(s.x * s.x + s.y * s.y);
    return len > 0 ? Vec2{-s.y / len, s.x / len} : Vec2{0, 0};
  };
  // Lines are solid colour, so every vertex samples the same spot: the centre of the atlas's white
  // patch, as far as possible from other texels.
  const float white = static_cast<float>(glyphs_->whiteX) + glyphs_->whiteSize * 0.5f;
  const float whiteV = static_cast<float>(glyphs_->whiteY) + glyphs_->whiteSize * 0.5f;
  std::vector<Vertex> strip;
  strip.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const Vec2 p = line.points[i].xy();
    const Vec2 before = i > 0 ? normalOf(line.points[i - 1].xy(), p) : Vec2{};
    const Vec2 after = i + 1 < n ? normalOf(p, line.points[i + 1].xy()) : Vec2{};
    // The sum of two unit normals points along the joint's bisector. It vanishes when the line
    // turns straight back, where (0, 1) stands in.
    Vec2 normal = before + after;
    const float len = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    normal = len > 0 ? normal * (1 / len) : Vec2{0, 1};
    // Mitre at the joints, kept short where the line folds back on itself.
    const Vec2 ref = i > 0 ? before : after;
    // Dividing by this cosine keeps the width constant through a bend: at a right angle it is
    // 0.707, so a half width of 0.5 grows to 0.707. The floor of 0.5 caps the growth at double.
    const float cosHalf = std::max(normal.x * ref.x + normal.y * ref.y, 0.5f);
    const float t = along[i] / total;
    const float half = lerp(line.startWidth, line.endWidth, t) * 0.5f / cosHalf;
    const Color c = line.colorAt(t);
    // Each point adds its left then its right vertex, the alternation a triangle strip needs.
    for (float side : {1.0f, -1.0f}) {
      const Vec2 s = toScreen.apply(p + normal * (half * side));
      Vertex v;
      v.x = s.x;
      v.y = s.y;
      v.u = white;
      v.v = whiteV;
      setColor(v, premultiplied(c, d.alpha, d.shade));
      strip.push_back(v);
    }
  }
  ++stats_.lines;
  // Strips bypass addQuad(), so lines are never culled.
  out.addStrip(kGlyphTexture, strip);
  if (observer_) observer_({drawing_, kGlyphTexture, strip, true});
}

void SceneBatcher::emitParticles(World& world, const Drawable& d, FrameGeometry& out) {
  const auto& effect = static_cast<const ParticleEffect&>(*d.component);
  auto it = world.atlas().find(effect.image);
  if (it == world.atlas().end()) {
    warnMissing(world, effect.image);
    return;
  }
  const AtlasImage& img = it->second;
  const Affine& toScreen = d.ui ? canvasToScreen_ : worldToScreen_;
  // Effect sizes are in world units, so on the canvas 0.2 becomes 20 art pixels.
  const float baseSize = effect.size * (d.ui ? kPixelsPerUnit : 1.0f);
  const float u0 = static_cast<float>(img.x), v0 = static_cast<float>(img.y);
  const float u1 = u0 + static_cast<float>(img.w), v1 = v0 + static_cast<float>(img.h);
  for (const auto& p : effect.particles()) {
    // Fades out and shrinks a little over its life.
    const float life = effect.lifetime > 0 ? std::clamp(p.age / effect.lifetime, 0.0f, 1.0f) : 1;
    // Halfway through its life a particle has 0.8 of its size and half its alpha; at the end it
    // has 0.6 and is fully transparent. Without a positive lifetime it counts as ended.
    const float half = baseSize * (1 - 0.4f * life) * 0.5f;
    // Built around the particle's own position without d.visual, so the quads stay upright in
    // world or canvas space.
    const Vec2 corners[4] = {{p.position.x - half, p.position.y + half},
                             {p.position.x + half, p.position.y + half},
                             {p.position.x + half, p.position.y - half},
                             {p.position.x - half, p.position.y - half}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const Rgba color = premultiplied(effect.color, d.alpha * (1 - life), d.shade);
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 s = toScreen.apply(corners[i]);
      q[i].x = s.x;
      q[i].y = s.y;
      q[i].u = uv[i][0];
      q[i].v = uv[i][1];
      setColor(q[i], color);
    }
    ++stats_.particles;
    addQuad(img.page, q, out);
  }
}

void SceneBatcher::emitText(const Drawable& d, FrameGeometry& out) {
  const auto& text = static_cast<const Text&>(*d.component);
  const float unit = d.ui ? text.fontSize : text.fontSize / kPixelsPerUnit;
  // The layout is in atlas pixels, so this scale brings one em to the font size: at 64 pixels per
  // em, size 32 gives 0.5 on the canvas and 0.005 in the world.
  const float scale = unit / glyphs_->emPixels;
  const Affine m =
      (d.ui ? canvasToScreen_ : worldToScreen_) * d.visual * Affine::trs({}, 0, {scale, scale});
  const Rgba color = premultiplied(text.color, d.alpha, d.shade);
  for (const GlyphQuad& g : layoutText(*glyphs_, text.text, alignOf(text.align))) {
    const Vec2 local[4] = {
        {g.left, g.top}, {g.right, g.top}, {g.right, g.bottom}, {g.left, g.bottom}};
    const float uv[4][2] = {{static_cast<float>(g.x0), static_cast<float>(g.y0)},
                            {static_cast<float>(g.x1), static_cast<float>(g.y0)},
                            {static_cast<float>(g.x1), static_cast<float>(g.y1)},
                            {static_cast<float>(g.x0), static_cast<float>(g.y1)}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
      const Vec2 s = m.apply(local[i]);
      q[i].x = s.x;
      q[i].y = s.y;
      q[i].u = uv[i][0];
      q[i].v = uv[i][1];
      setColor(q[i], color);
    }
    ++stats_.glyphs;
    // Glyphs are culled one by one, so a long text partly outside the view adds only the quads
    // that may show.
    addQuad(kGlyphTexture, q, out);
  }
}

}  // namespace fb::render
