#pragma once
// Turns the world into one frame's geometry, without touching GL: world sprites, lines and
// particles sorted by draw layer, draw order and scene order, then the UI canvas in hierarchy
// order. Shapes that share a texture become one batch (one draw call) wherever that leaves the
// picture as it would be drawn shape by shape.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math.h"
#include "platform/render/frame_geometry.h"
#include "platform/render/glyph_atlas.h"

namespace fb {
class World;
class GameObject;
class Component;
}  // namespace fb

namespace fb::render {

struct BatchStats {
  int sprites = 0, lines = 0, particles = 0, glyphs = 0;
  int culled = 0;  // quads left out because they fall outside the view
};

// One shape as the batcher adds it, in painter's order, with the component that drew it: a
// quad's four corners (top-left, top-right, bottom-right, bottom-left) or a line's strip.
struct DrawnShape {
  const Component* component = nullptr;
  int texture = 0;
  std::span<const Vertex> vertices;
  bool strip = false;
};
using ShapeObserver = std::function<void(const DrawnShape&)>;

class SceneBatcher {
 public:
  // Without a glyph atlas texts are left out and lines are not drawn.
  explicit SceneBatcher(const GlyphAtlas* glyphs = nullptr) : glyphs_(glyphs) {}

  void build(World& world, FrameGeometry& out);
  const BatchStats& stats() const { return stats_; }
  // Told of every shape the next builds add (what the picture probe reads).
  void observeShapes(ShapeObserver observer) { observer_ = std::move(observer); }

  // What a held button looks like: drawn this much smaller and darker.
  static constexpr float kPressedScale = 0.93f;
  static constexpr float kPressedShade = 0.75f;

 private:
  enum class Kind : uint8_t { Sprite, Line, Particles, Text };
  // What a component means to the batcher, found once per component class.
  enum class Role : uint8_t { None, Sprite, Line, Particles, Text, Canvas, Button };
  struct Drawable {
    int rank = 0;
    int order = 0;
    uint32_t sequence = 0;  // depth-first scene order, as GameObject::serial()
    Kind kind = Kind::Sprite;
    bool ui = false;
    const Component* component = nullptr;
    Affine visual;  // logical transform with the animation pose, parents included
    float alpha = 1;
    float shade = 1;
  };
  struct Inherited {
    Affine visual;
    float shade = 1;
    bool ui = false;
  };

  void collect(World& world, GameObject& object, const Inherited& parent);
  Role roleOf(const Component& c);
  void emit(World& world, const Drawable& d, FrameGeometry& out);
  void emitSprite(World& world, const Drawable& d, FrameGeometry& out);
  void emitLine(const Drawable& d, FrameGeometry& out);
  void emitParticles(World& world, const Drawable& d, FrameGeometry& out);
  void emitText(const Drawable& d, FrameGeometry& out);
  // Adds the quad unless it lies wholly outside the view.
  void addQuad(int texture, const Vertex (&corners)[4], FrameGeometry& out);
  void warnMissing(World& world, const std::string& image);

  const GlyphAtlas* glyphs_;
  ShapeObserver observer_;
  const Component* drawing_ = nullptr;  // the component emit() is drawing
  std::vector<Drawable> world_, ui_;
  uint32_t sequence_ = 0;
  Affine worldToScreen_, canvasToScreen_;
  Rect view_;
  BatchStats stats_;
  std::unordered_set<std::string> warned_;
  std::unordered_map<std::type_index, Role> roles_;
};

}  // namespace fb::render
