#pragma once
// Which parts of the picture a frame changes: the bounds of the shapes that came, went, moved,
// changed or were drawn in another order since the frame before. A window that keeps its last
// picture then draws only those parts again, and nothing at all when the frame is the same.
#include <cstdint>
#include <vector>

#include "platform/render/frame_geometry.h"

namespace fb::render {

// Framebuffer pixels, origin top-left, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class FrameDamage {
 public:
  // At most this many rectangles; more are merged with their nearest, so a frame is drawn
  // again in a few scissored passes at most.
  static constexpr size_t kMaxRects = 4;
  // Damage is drawn in whole tiles of this many pixels a side (see update()).
  static constexpr int kTile = 64;
  explicit FrameDamage(int tile = kTile) : tile_(tile) {}

  // Compares `frame` with the frame of the last call and keeps it for the next. The parts to
  // draw again, clipped to the framebuffer: none when the two frames draw the same, the whole
  // framebuffer after invalidate() or when its size changed.
  const std::vector<PixelRect>& update(const FrameGeometry& frame, int framebufferWidth,
                                       int framebufferHeight);
  // The next update() reports the whole framebuffer (nothing is kept on the screen).
  void invalidate() { valid_ = false; }

 private:
  struct Shape {
    uint64_t hash;
    uint32_t firstVertex, vertexCount;
    int texture;
    bool strip;
    Rect bounds;
  };
  bool sameShape(const Shape& old, const FrameGeometry& frame, size_t i) const;
  void damage(const Rect& bounds);
  void keep(const FrameGeometry& frame);

  int tile_;
  bool valid_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Shape> shapes_;     // the last frame's, in painter's order
  std::vector<Vertex> vertices_;  // theirs
  std::vector<uint32_t> byHash_;  // the last frame's shapes by hash, then painter's order
  std::vector<bool> matched_;
  std::vector<Rect> areas_;
  std::vector<PixelRect> rects_;
};

}  // namespace fb::render
