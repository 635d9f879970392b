#include "platform/render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fb::render {
namespace {

// FNV-1a over the shape's bytes: its texture, its kind and its vertices.
uint64_t hashShape(int texture, bool strip, std::span<const Vertex> vertices) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  mix(&texture, sizeof texture);
  mix(&strip, sizeof strip);
  mix(vertices.data(), vertices.size_bytes());
  return h;
}

bool sameVertices(std::span<const Vertex> a, std::span<const Vertex> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

Rect unite(const Rect& a, const Rect& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

float area(const Rect& r) {
  return r.width() * r.height();
}

}  // namespace

static_assert(sizeof(Vertex) == 20, "vertices are compared as bytes: no padding");

bool FrameDamage::sameShape(const Shape& old, const FrameGeometry& frame, size_t i) const {
  return old.texture == frame.shapeTexture(i) && old.strip == frame.shapeIsStrip(i) &&
         sameVertices({vertices_.data() + old.firstVertex, old.vertexCount},
                      frame.shapeVertices(i));
}

void FrameDamage::damage(const Rect& bounds) {
  Rect r = bounds;
  // A rectangle that touches another joins it, and so on, until it touches none.
  for (size_t i = 0; i < areas_.size();) {
    if (areas_[i].overlaps(r)) {
      r = unite(r, areas_[i]);
      areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  areas_.push_back(r);
  if (areas_.size() <= kMaxRects) return;
  // One too many: merge the pair whose union covers the least that neither covered.
  size_t bestA = 0, bestB = 1;
  float bestGrowth = INFINITY;
  for (size_t a = 0; a < areas_.size(); ++a)
    for (size_t b = a + 1; b < areas_.size(); ++b) {
      const float growth = area(unite(areas_[a], areas_[b])) - area(areas_[a]) - area(areas_[b]);
      if (growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
    }
  const Rect merged = unite(areas_[bestA], areas_[bestB]);
  areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestB));
  areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(bestA));
  damage(merged);
}

void FrameDamage::keep(const FrameGeometry& frame) {
  shapes_.clear();
  vertices_.clear();
  for (size_t i = 0; i < frame.shapeCount(); ++i) {
    const std::span<const Vertex> v = frame.shapeVertices(i);
    shapes_.push_back({hashShape(frame.shapeTexture(i), frame.shapeIsStrip(i), v),
                       static_cast<uint32_t>(vertices_.size()), static_cast<uint32_t>(v.size()),
                       frame.shapeTexture(i), frame.shapeIsStrip(i), frame.shapeBounds(i)});
    vertices_.insert(vertices_.end(), v.begin(), v.end());
  }
}

const std::vector<PixelRect>& FrameDamage::update(const FrameGeometry& frame, int framebufferWidth,
                                                  int framebufferHeight) {
  rects_.clear();
  if (!valid_ || framebufferWidth != width_ || framebufferHeight != height_) {
    valid_ = true;
    width_ = framebufferWidth;
    height_ = framebufferHeight;
    keep(frame);
    if (width_ > 0 && height_ > 0) rects_.push_back({0, 0, width_, height_});
    return rects_;
  }

  // Most frames draw what the last one drew, shape for shape.
  bool same = frame.shapeCount() == shapes_.size();
  for (size_t i = 0; same && i < shapes_.size(); ++i) same = sameShape(shapes_[i], frame, i);
  if (same) return rects_;

  // A shape of this frame is kept when the last frame drew the same shape and every shape kept
  // so far came before it there too: then outside the damaged parts each pixel is covered by
  // the same shapes in the same order as before. Everything else is damage, where it was and
  // where it is.
  byHash_.resize(shapes_.size());
  for (uint32_t i = 0; i < byHash_.size(); ++i) byHash_[i] = i;
  std::sort(byHash_.begin(), byHash_.end(), [this](uint32_t a, uint32_t b) {
    return shapes_[a].hash != shapes_[b].hash ? shapes_[a].hash < shapes_[b].hash : a < b;
  });
  matched_.assign(shapes_.size(), false);
  areas_.clear();
  long lastKept = -1;
  for (size_t i = 0; i < frame.shapeCount(); ++i) {
    const uint64_t h =
        hashShape(frame.shapeTexture(i), frame.shapeIsStrip(i), frame.shapeVertices(i));
    auto it = std::lower_bound(byHash_.begin(), byHash_.end(), h,
                               [this](uint32_t s, uint64_t key) { return shapes_[s].hash < key; });
    bool kept = false;
    for (; it != byHash_.end() && shapes_[*it].hash == h; ++it) {
      const uint32_t old = *it;
      if (static_cast<long>(old) <= lastKept || matched_[old]) continue;
      if (!sameShape(shapes_[old], frame, i)) continue;
      matched_[old] = true;
      lastKept = old;
      kept = true;
      break;
    }
    if (!kept) damage(frame.shapeBounds(i));
  }
  for (size_t old = 0; old < shapes_.size(); ++old)
    if (!matched_[old]) damage(shapes_[old].bounds);
  keep(frame);

  // Whole pixels, one more on each side for the edges' antialiasing and rounding, then out to
  // whole tiles (kTile pixels) counted from the bottom-left corner, as GL counts. A software
  // GL (llvmpipe) draws a tile the scissor cuts with other rounding than a whole one, off by
  // one in a channel here and there; whole tiles keep the picture the same to the bit.
  for (const Rect& a : areas_) {
    const int x0 = std::max(0, static_cast<int>(std::floor(a.minX)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(a.minY)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(a.maxX)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(a.maxY)) + 1);
    if (x1 <= x0 || y1 <= y0) continue;
    const int t = tile_;
    const int tileX0 = x0 / t * t, tileX1 = std::min(width_, (x1 + t - 1) / t * t);
    const int fromBottom0 = (height_ - y1) / t * t;
    const int fromBottom1 = std::min(height_, (height_ - y0 + t - 1) / t * t);
    rects_.push_back({tileX0, height_ - fromBottom1, tileX1 - tileX0, fromBottom1 - fromBottom0});
  }
  // Tiles may make two rectangles overlap; drawing the overlap twice gives the same pixels.
  return rects_;
}

}  // namespace fb::render
