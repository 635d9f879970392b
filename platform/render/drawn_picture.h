#pragma once
// What one frame shows, shape by shape, without GL: the batcher's shapes in painter's order,
// each with the object that drew it, and how opaque each is at any screen point (the art's
// alpha there times the shape's own). The same geometry the renderer draws for the same camera,
// so a question about the picture ("what does the player see at this point?") is answered by
// the drawn pixels, not by bounding boxes.
#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/frame_geometry.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/scene_batcher.h"
#include "platform/render/texel_alpha.h"

namespace fb {
class World;
}

namespace fb::render {

struct PictureShape {
  ObjectRef object;     // the object whose component drew it
  bool ui = false;      // drawn on the UI canvas
  bool effect = false;  // a particle of an effect: sparks that come and go
  int texture = 0;
  bool strip = false;            // a line's triangle strip, else a quad
  std::vector<Vertex> vertices;  // screen pixels; a quad's corners TL, TR, BR, BL
  Rect bounds;                   // of the vertices
};

class DrawnPicture {
 public:
  // A shape covers what is under it, and shows itself, where it is at least this opaque.
  static constexpr float kSeenAlpha = 0.5f;

  DrawnPicture(const GlyphAtlas* glyphs, TexelAlpha& alpha);

  // The picture of the world as its camera shows it now.
  void build(World& world);
  const std::vector<PictureShape>& shapes() const { return shapes_; }

  // Is the point inside the shape's outline, whatever its alpha there?
  bool inside(const PictureShape& shape, Vec2 screen) const;
  // How opaque the shape is at the screen point: 0 outside it.
  float alphaAt(const PictureShape& shape, Vec2 screen) const;
  bool seenAt(const PictureShape& shape, Vec2 screen) const {
    return alphaAt(shape, screen) >= kSeenAlpha;
  }
  // The topmost shape seen at the point among those `counts` accepts (all when empty); null
  // when none is.
  const PictureShape* topmostAt(Vec2 screen,
                                const std::function<bool(const PictureShape&)>& counts = {}) const;
  // Points of a grid of steps x steps over the shape (cell centres) where it is seen: where
  // the player sees it, before anything drawn over it.
  std::vector<Vec2> seenPoints(const PictureShape& shape, int steps) const;

 private:
  SceneBatcher batcher_;
  FrameGeometry geometry_;
  TexelAlpha& alpha_;
  std::vector<PictureShape> shapes_;
  World* world_ = nullptr;
};

}  // namespace fb::render
