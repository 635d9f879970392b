/*
 * Turns a batcher's output into a list of shapes and answers point queries on it with plane
 * geometry and texture alpha. The constructor registers an observer on the batcher; each build()
 * empties the list and runs the batcher, which calls the observer to append shapes. The list order
 * is the drawing order, so the search for the topmost shape walks it backwards. That search and
 * the grid sampling both rest on alphaAt(), while inside() looks at the outline alone.
 */
#include "platform/render/drawn_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace fb::render {
namespace {

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Where p lies in the parallelogram o + s * e1 + t * e2 (s, t from 0 to 1 inside).
bool parallelogramCoordinates(Vec2 o, Vec2 e1, Vec2 e2, Vec2 p, float& s, float& t) {
  const float det = cross(e1, e2);
  // Edges that are parallel or of no length enclose no area: leave before dividing by it.
  if (std::fabs(det) < 1e-6f) return false;
  const Vec2 d = p - o;
  // Crossing d = s * e1 + t * e2 with one edge removes that edge's term. With e1 = (10, 0), e2 =
  // (0, 20) and d = (5, 5), det is 200, s = 100 / 200 = 0.5 and t = 50 / 200 = 0.25.
  s = cross(d, e2) / det;
  t = cross(e1, d) / det;
  return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

bool inTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
  // Mixed signs mean outside. Either winding passes, as it must, since the winding alternates
  // along a strip; a zero, on an edge, counts as inside.
  return !(negative && positive);
}

Vec2 at(const Vertex& v) {
  return {v.x, v.y};
}

}  // namespace

DrawnPicture::DrawnPicture(const GlyphAtlas* glyphs, TexelAlpha& alpha)
    : batcher_(glyphs), alpha_(alpha) {
  batcher_.observeShapes([this](const DrawnShape& d) {
    PictureShape s;
    if (d.component) s.object = d.component->object().ref();
    if (d.component && world_) s.ui = world_->isUI(d.component->object());
    s.effect = dynamic_cast<const ParticleEffect*>(d.component) != nullptr;
    s.texture = d.texture;
    s.strip = d.strip;
    s.vertices.assign(d.vertices.begin(), d.vertices.end());
    if (!s.vertices.empty()) {
      // Starts from a real vertex: starting from zero would stretch the bounds to the screen's
      // origin.
      s.bounds = {s.vertices[0].x, s.vertices[0].y, s.vertices[0].x, s.vertices[0].y};
      for (const Vertex& v : s.vertices) {
        s.bounds.minX = std::min(s.bounds.minX, v.x);
        s.bounds.maxX = std::max(s.bounds.maxX, v.x);
        s.bounds.minY = std::min(s.bounds.minY, v.y);
        s.bounds.maxY = std::max(s.bounds.maxY, v.y);
      }
    }
    shapes_.push_back(std::move(s));
  });
}

void DrawnPicture::build(World& world) {
  shapes_.clear();
  // Lent to the observer for its isUI() question, and cleared after the batcher has run so that no
  // pointer to the world outlasts the call.
  world_ = &world;
  batcher_.build(world, geometry_);
  world_ = nullptr;
}

bool DrawnPicture::inside(const PictureShape& shape, Vec2 p) const {
  if (!shape.bounds.contains(p) || shape.vertices.size() < 3) return false;
  const std::vector<Vertex>& v = shape.vertices;
  if (shape.strip) {
    for (size_t i = 0; i + 2 < v.size(); ++i)
      if (inTriangle(at(v[i]), at(v[i + 1]), at(v[i + 2]), p)) return true;
    return false;
  }
  float s = 0, t = 0;
  return parallelogramCoordinates(at(v[0]), at(v[1]) - at(v[0]), at(v[3]) - at(v[0]), p, s, t);
}

float DrawnPicture::alphaAt(const PictureShape& shape, Vec2 p) const {
  if (!shape.bounds.contains(p) || shape.vertices.size() < 3) return 0;
  const std::vector<Vertex>& v = shape.vertices;
  if (shape.strip) {
    // Lines are drawn from the glyph page's white block: only their vertex colours fade them.
    for (size_t i = 0; i + 2 < v.size(); ++i)
      if (inTriangle(at(v[i]), at(v[i + 1]), at(v[i + 2]), p)) return v[i].a / 255.0f;
    return 0;
  }
  // Sprites, particles and glyphs are rectangles under an affine map: TL + s (TR - TL) +
  // t (BL - TL), with the texels mapped the same way.
  float s = 0, t = 0;
  if (!parallelogramCoordinates(at(v[0]), at(v[1]) - at(v[0]), at(v[3]) - at(v[0]), p, s, t))
    return 0;
  // The fourth corner is not needed: under an affine map three fix the texture coordinates. If u
  // runs from 0.2 at TL to 0.6 at TR and BL also has 0.2, s = 0.5 gives 0.4.
  const float u = v[0].u + s * (v[1].u - v[0].u) + t * (v[3].u - v[0].u);
  const float w = v[0].v + s * (v[1].v - v[0].v) + t * (v[3].v - v[0].v);
  // The first corner's alpha stands for the whole quad. Over an opaque texel, 128 gives 0.502 and
  // counts as seen; 127 gives 0.498 and does not.
  return alpha_.at(shape.texture, u, w) * (v[0].a / 255.0f);
}

const PictureShape* DrawnPicture::topmostAt(
    Vec2 screen, const std::function<bool(const PictureShape&)>& counts) const {
  // The result points into shapes_, so it holds only until the next build().
  for (auto it = shapes_.rbegin(); it != shapes_.rend(); ++it)
    if ((!counts || counts(*it)) && seenAt(*it, screen)) return &*it;
  return nullptr;
}

std::vector<Vec2> DrawnPicture::seenPoints(const PictureShape& shape, int steps) const {
  std::vector<Vec2> points;
  const std::vector<Vertex>& v = shape.vertices;
  if (shape.strip) {
    // A line: the middle of each of its triangles.
    for (size_t i = 0; i + 2 < v.size(); ++i) {
      const Vec2 c = (at(v[i]) + at(v[i + 1]) + at(v[i + 2])) * (1.0f / 3);
      if (seenAt(shape, c)) points.push_back(c);
    }
    return points;
  }
  if (v.size() < 4 || steps < 1) return points;
  const Vec2 o = at(v[0]), e1 = at(v[1]) - o, e2 = at(v[3]) - o;
  for (int j = 0; j < steps; ++j) {
    for (int i = 0; i < steps; ++i) {
      // Half a cell in, so no sample falls on the outline: 4 steps give 0.125, 0.375, 0.625 and
      // 0.875.
      const float s = (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
      const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(steps);
      const Vec2 p = o + e1 * s + e2 * t;
      if (seenAt(shape, p)) points.push_back(p);
    }
  }
  return points;
}

}  // namespace fb::render
