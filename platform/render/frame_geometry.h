#pragma once
// What one frame draws, before any GL call: vertices in framebuffer pixels, indices, and the
// runs of geometry that share a texture (one draw call each).
//
// Shapes are added in painter's order. finish() groups them into batches: a shape joins the
// latest batch of its texture when nothing drawn after that batch overlaps it, so the picture
// is the same as drawing every shape in order, in far fewer draw calls.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace fb::render {

// Texture ids: 0, 1, ... are atlas pages; the glyph page also holds a white block for lines.
inline constexpr int kGlyphTexture = -1;

struct Vertex {
  float x = 0, y = 0;  // framebuffer pixels, origin top-left, y down
  float u = 0, v = 0;  // texels of the texture (the shader divides by its size)
  uint8_t r = 255, g = 255, b = 255, a = 255;  // premultiplied colour
};

struct Batch {
  int texture = 0;
  uint32_t firstVertex = 0;  // indices are relative to this vertex
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class FrameGeometry {
 public:
  // 16-bit indices: a batch never holds more vertices than they can number.
  static constexpr uint32_t kMaxVerticesPerBatch = 65535;

  void clear();
  // Four corners in order top-left, top-right, bottom-right, bottom-left.
  void addQuad(int texture, const Vertex (&corners)[4]);
  // A triangle strip, stored as a triangle list so that it batches with quads.
  void addStrip(int texture, std::span<const Vertex> strip);
  // Groups the shapes into batches; the results below are valid until the next clear().
  void finish();

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint16_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  size_t shapeCount() const { return shapes_.size(); }
  // The shapes as they were added, in painter's order.
  int shapeTexture(size_t i) const { return shapes_[i].texture; }
  bool shapeIsStrip(size_t i) const { return shapes_[i].strip; }
  const Rect& shapeBounds(size_t i) const { return shapes_[i].bounds; }
  std::span<const Vertex> shapeVertices(size_t i) const {
    return {staged_.data() + shapes_[i].firstVertex, shapes_[i].vertexCount};
  }

 private:
  struct Shape {
    int texture;
    uint32_t firstVertex, vertexCount;  // in staged_
    bool strip;
    Rect bounds;
  };
  struct Group {
    int texture;
    uint32_t vertexCount = 0;
    Rect bounds;                   // of all its shapes
    std::vector<uint32_t> shapes;  // in drawing order
  };
  void addShape(int texture, std::span<const Vertex> vertices, bool strip);
  bool overlaps(const Group& group, const Rect& r) const;

  std::vector<Vertex> staged_;
  std::vector<Shape> shapes_;
  std::vector<Group> groups_;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  std::vector<Batch> batches_;
};

}  // namespace fb::render
