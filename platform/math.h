/*
 * Holds the plain arithmetic behind placing things: vectors and colours are passed by value,
 * rectangles test points and each other, and Affine chains 2D transforms. A local transform is
 * built with trs() or filled in directly, multiplied onto its parent's, and inverted to bring a
 * world point back into local space.
 */
#pragma once
// Small value types shared by the whole engine: vectors, colours, rectangles, 2D transforms.
#include <cmath>

namespace fb {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  Vec2 xy() const { return {x, y}; }
};

// The factor is not clamped, so t outside 0 to 1 extrapolates beyond a or b.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
};

// Axis-aligned rectangle by its corners.
struct Rect {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool contains(Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
  bool overlaps(const Rect& o) const {
    // Rectangles that only share an edge count as overlapping here.
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
  Vec2 center() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
};

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates, then translates. With t = (5, 0), 90 degrees and s = (2, 1), the
  // point (1, 0) scales to (2, 0), turns to (0, 2) and lands on (5, 2).
  static Affine trs(Vec2 t, float degrees, Vec2 s) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The right-hand transform acts first, so parent * local takes a local point to world space.
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  Affine inverse() const {
    const float det = a * d - b * c;
    // A zero scale on either axis has no inverse; the identity comes back instead of a division by
    // zero.
    if (det == 0) return {};
    const float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset is the old translation sent through the inverted matrix and negated, so that
    // inverse and original cancel out.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  // Uniform-ish scale along the axes, for sizes of colliders and sprites.
  Vec2 axisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace fb
