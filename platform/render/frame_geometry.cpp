/*
 * Collects a frame's shapes and rearranges them into few draw calls without changing the picture.
 * The add calls only stage vertices and record each shape with its bounds; finish() then sorts
 * shapes into groups by texture and overlap, and copies the vertices out group by group with fresh
 * indices. The expected order is clear, add, finish, then read the results.
 */
#include "platform/render/frame_geometry.h"

#include <algorithm>

namespace fb::render {
namespace {

// Touching edges do not count: shapes that merely meet cannot cover one another.
bool strictlyOverlap(const Rect& a, const Rect& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

Rect unite(const Rect& a, const Rect& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

}  // namespace

void FrameGeometry::clear() {
  // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
  staged_.clear();
  shapes_.clear();
  groups_.clear();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void FrameGeometry::addQuad(int texture, const Vertex (&corners)[4]) {
  addShape(texture, corners, false);
}

void FrameGeometry::addStrip(int texture, std::span<const Vertex> strip) {
  // Fewer than three vertices make no triangle, and more than the limit could not fit in one
  // batch, so such strips are dropped silently.
  if (strip.size() < 3 || strip.size() > kMaxVerticesPerBatch) return;
  addShape(texture, strip, true);
}

void FrameGeometry::addShape(int texture, std::span<const Vertex> vertices, bool strip) {
  // Needs at least one vertex to start the bounds from; both callers guarantee it.
  Rect bounds{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (const Vertex& v : vertices) bounds = unite(bounds, {v.x, v.y, v.x, v.y});
  shapes_.push_back({texture, static_cast<uint32_t>(staged_.size()),
                     static_cast<uint32_t>(vertices.size()), strip, bounds});
  staged_.insert(staged_.end(), vertices.begin(), vertices.end());
}

bool FrameGeometry::overlaps(const Group& group, const Rect& r) const {
  // The group's box is a quick rejection only. It may span empty gaps between shapes, so a hit
  // still has to be confirmed shape by shape.
  if (!strictlyOverlap(group.bounds, r)) return false;
  for (uint32_t s : group.shapes)
    if (strictlyOverlap(shapes_[s].bounds, r)) return true;
  return false;
}

void FrameGeometry::finish() {
  groups_.clear();
  for (uint32_t i = 0; i < shapes_.size(); ++i) {
    const Shape& shape = shapes_[i];
    // Walk back over the groups drawn after the candidate: it may only move in front of them
    // if it overlaps none.
    Group* target = nullptr;
    // Take A on texture 0, B on texture 1, then C on texture 0: C joins A's group if it is clear
    // of B, otherwise the walk stops at B and C opens a new group. A full group of the right
    // texture is walked past under the same overlap rule.
    for (size_t g = groups_.size(); g-- > 0;) {
      Group& group = groups_[g];
      if (group.texture == shape.texture &&
          group.vertexCount + shape.vertexCount <= kMaxVerticesPerBatch) {
        target = &group;
        break;
      }
      if (overlaps(group, shape.bounds)) break;
    }
    if (!target) {
      groups_.push_back({shape.texture, 0, shape.bounds, {}});
      target = &groups_.back();
    }
    target->vertexCount += shape.vertexCount;
    target->bounds = unite(target->bounds, shape.bounds);
    target->shapes.push_back(i);
  }

  vertices_.clear();
  indices_.clear();
  batches_.clear();
  vertices_.reserve(staged_.size());
  for (const Group& group : groups_) {
    Batch batch{group.texture, static_cast<uint32_t>(vertices_.size()),
                static_cast<uint32_t>(indices_.size()), 0};
    for (uint32_t s : group.shapes) {
      const Shape& shape = shapes_[s];
      // Indices count from the batch's first vertex; the group limit of 65535 keeps the highest at
      // 65534, within 16 bits.
      const auto base = static_cast<uint16_t>(vertices_.size() - batch.firstVertex);
      vertices_.insert(vertices_.end(), staged_.begin() + shape.firstVertex,
                       staged_.begin() + shape.firstVertex + shape.vertexCount);
      if (shape.strip) {
        // A strip of n vertices yields n - 2 triangles: five give 012, 123 and 234. Winding
        // alternates from one triangle to the next.
        for (uint32_t k = 0; k + 2 < shape.vertexCount; ++k)
          for (uint32_t corner = 0; corner < 3; ++corner)
            indices_.push_back(static_cast<uint16_t>(base + k + corner));
      } else {
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
          indices_.push_back(static_cast<uint16_t>(base + corner));
      }
    }
    batch.indexCount = static_cast<uint32_t>(indices_.size()) - batch.firstIndex;
    batches_.push_back(batch);
  }
}

}  // namespace fb::render
