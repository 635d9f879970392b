// The batcher's order and batching, checked on the geometry it builds (no GL needed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/scene_batcher.h"
#include "platform/world.h"

namespace fb::render {
namespace {

struct BatcherFixture : ::testing::Test {
  World w;
  FrameGeometry geometry;

  void SetUp() override {
    w.project().layers = {"Background", "Default", "Parts"};
    w.camera().viewport = {0, 0, 1700, 960};
    w.atlas()["p0/a"] = {0, 0, 0, 100, 100};
    w.atlas()["p0/b"] = {0, 100, 0, 100, 50};
    w.atlas()["p1/a"] = {1, 0, 0, 100, 100};
  }

  // Each sprite sits at its own x, so the order it was drawn in can be read back.
  ObjectRef sprite(const char* image, float x, const char* layer, int order,
                   ObjectRef parent = {}) {
    ObjectRef o = w.create(image, parent);
    o->setLocalPosition({x, 0, 0});
    auto& s = o->add<Sprite>();
    s.setImage(image);
    s.layer = layer;
    s.order = order;
    return o;
  }

  void build() {
    SceneBatcher batcher;
    batcher.build(w, geometry);
  }

  // Centre x of each quad in draw order, in world units.
  std::vector<float> drawnX() {
    std::vector<float> out;
    for (size_t q = 0; q + 3 < geometry.vertices().size(); q += 4) {
      const auto& v = geometry.vertices();
      const float screenX = (v[q].x + v[q + 2].x) * 0.5f;
      out.push_back(std::round(w.camera().screenToWorld({screenX, 480}).x * 100) / 100);
    }
    return out;
  }

  std::vector<int> batchTextures() {
    std::vector<int> out;
    for (const Batch& b : geometry.batches()) out.push_back(b.texture);
    return out;
  }
};

TEST_F(BatcherFixture, SortsByLayerThenOrderThenSceneOrder) {
  // Made in an order unlike the one they are drawn in.
  sprite("p0/a", 5, "Parts", 0);
  sprite("p0/a", 1, "Background", 3);
  sprite("p0/a", 3, "Default", 0);
  sprite("p0/a", 2, "Default", -1);
  sprite("p0/a", 4, "Default", 0);  // same layer and order as x=3: scene order decides
  sprite("p0/a", 0, "Background", 0);
  build();
  EXPECT_EQ(drawnX(), (std::vector<float>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(batchTextures(), std::vector<int>{0});
}

TEST_F(BatcherFixture, OneBatchPerPageUnlessOverlapsForbid) {
  struct Placed {
    const char* image;
    const char* layer;
    float x;
  };
  struct Case {
    const char* name;
    std::vector<Placed> sprites;  // drawn in this order (order = index)
    std::vector<int> batches;
  };
  const Case cases[] = {
      {"one page, two layers", {{"p0/a", "Background", 0}, {"p0/b", "Parts", 0}}, {0}},
      {"pages grouped by layer",
       {{"p0/a", "Background", 0},
        {"p0/b", "Background", 0},
        {"p1/a", "Parts", 0},
        {"p1/a", "Parts", 0}},
       {0, 1}},
      {"pages alternating, stacked on one spot",
       {{"p0/a", "Background", 0},
        {"p1/a", "Background", 0},
        {"p0/b", "Parts", 0},
        {"p1/a", "Parts", 0}},
       {0, 1, 0, 1}},
      {"pages alternating, side by side",
       {{"p0/a", "Background", -3},
        {"p1/a", "Background", -1},
        {"p0/b", "Parts", 1},
        {"p1/a", "Parts", 3}},
       {0, 1}},
      // The last p0 sprite covers the p1 one: it may join the first batch only if it did not.
      {"a later sprite over another page's",
       {{"p0/a", "Background", -3}, {"p1/a", "Background", 0}, {"p0/a", "Parts", 0.5f}},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    World fresh;
    fresh.project().layers = w.project().layers;
    fresh.camera().viewport = w.camera().viewport;
    fresh.atlas() = w.atlas();
    int order = 0;
    for (const Placed& p : c.sprites) {
      ObjectRef o = fresh.create(p.image);
      o->setLocalPosition({p.x, 0, 0});
      auto& s = o->add<Sprite>();
      s.setImage(p.image);
      s.layer = p.layer;
      s.order = order++;
    }
    SceneBatcher batcher;
    batcher.build(fresh, geometry);
    EXPECT_EQ(batchTextures(), c.batches) << c.name;
    EXPECT_EQ(geometry.indices().size(), 6 * c.sprites.size()) << c.name;
  }
}

TEST_F(BatcherFixture, LeavesOutWhatCannotBeSeen) {
  sprite("p0/a", 0, "Default", 0);
  sprite("p0/a", 1, "Default", 0)->get<Sprite>()->visible = false;
  sprite("p0/a", 2, "Default", 0)->get<Sprite>()->setAlpha(0);
  sprite("p0/a", 3, "Default", 0)->get<Sprite>()->setEnabled(false);
  ObjectRef hiddenParent = w.create("hidden");
  hiddenParent->setActive(false);
  sprite("p0/a", 4, "Default", 0, hiddenParent);
  sprite("p0/a", 30, "Default", 0);  // far outside the view
  sprite("not/in/atlas", 5, "Default", 0);
  build();
  EXPECT_EQ(drawnX(), std::vector<float>{0});
}

TEST_F(BatcherFixture, CanvasDrawsOverTheWorldInHierarchyOrder) {
  ObjectRef canvas = w.create("Canvas");
  canvas->add<Canvas>();
  // UI order is the hierarchy's, whatever the layer or order says.
  sprite("p1/a", 0, "Background", 50, canvas);
  sprite("p1/a", 100, "Background", -50, canvas);
  sprite("p0/a", 2, "Parts", 1000);  // world, made after the canvas
  build();
  ASSERT_EQ(batchTextures(), (std::vector<int>{0, 1}));
  // Canvas units: a 100 px image is 100 canvas units wide, scaled to the 960 px high view.
  const auto& v = geometry.vertices();
  EXPECT_NEAR(v[6].x - v[4].x, 100 * 960.0f / CanvasSpace::kHeight, 0.01f);
  EXPECT_LT(v[4].x, v[8].x);
}

TEST_F(BatcherFixture, DrawsTheAnimationPoseOverTheTransform) {
  ObjectRef parent = sprite("p0/a", 0, "Default", 0);
  sprite("p0/a", 1, "Default", 1, parent);
  parent->animPose().offset = {2, 0};
  parent->animPose().scale = 2;
  parent->animPose().alpha = 0.5f;
  build();
  // The child follows its parent's pose (offset, and its own x doubled) but keeps its alpha.
  EXPECT_EQ(drawnX(), (std::vector<float>{2, 4}));
  const auto& v = geometry.vertices();
  EXPECT_EQ(v[0].a, 128);
  EXPECT_EQ(v[4].a, 255);
  EXPECT_NEAR(v[2].x - v[0].x, 2 * 96, 0.01f);  // 1 unit at 96 px a unit, doubled
}

TEST_F(BatcherFixture, HeldButtonLooksPressed) {
  ObjectRef canvas = w.create("Canvas");
  canvas->add<Canvas>();
  ObjectRef button = sprite("p0/a", 0, "Default", 0, canvas);
  button->add<UIButton>();
  build();
  const float releasedWidth = geometry.vertices()[2].x - geometry.vertices()[0].x;
  const uint8_t releasedRed = geometry.vertices()[0].r;

  w.input().pointer = CanvasSpace::canvasToScreen(w.camera(), {0, 0});
  w.input().pointerDown = true;
  w.frame(1.0f / 60);
  ASSERT_TRUE(button->get<UIButton>()->held());
  build();
  EXPECT_NEAR(geometry.vertices()[2].x - geometry.vertices()[0].x,
              releasedWidth * SceneBatcher::kPressedScale, 0.01f);
  EXPECT_LT(geometry.vertices()[0].r, releasedRed);
}

TEST_F(BatcherFixture, ParticlesFadeWithAge) {
  w.atlas()["fx/spark"] = {1, 0, 0, 32, 32};
  ObjectRef burst = w.create("burst");
  auto& effect = burst->add<ParticleEffect>();
  effect.count = 5;
  effect.lifetime = 1;
  effect.play();
  build();
  ASSERT_EQ(geometry.vertices().size(), 4u * 5);
  EXPECT_EQ(geometry.vertices()[0].a, 255);
  w.frame(0.05f);
  w.frame(0.05f);
  w.frame(0.05f);
  w.frame(0.05f);
  w.frame(0.05f);
  build();
  ASSERT_EQ(geometry.vertices().size(), 4u * 5);
  EXPECT_NEAR(geometry.vertices()[0].a, 255 * (1 - 0.25f), 3);  // a quarter of its life gone
  EXPECT_EQ(batchTextures(), std::vector<int>{1});
}

TEST_F(BatcherFixture, LinesAndTextNeedTheGlyphPage) {
  ObjectRef wire = w.create("wire");
  auto& line = wire->add<LineRenderer>();
  line.points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  line.startWidth = line.endWidth = 0.2f;
  GlyphAtlas glyphs;
  glyphs.emPixels = 10;
  glyphs.width = glyphs.height = 8;
  glyphs.whiteSize = 2;
  SceneBatcher batcher(&glyphs);
  batcher.build(w, geometry);
  ASSERT_EQ(batchTextures(), std::vector<int>{kGlyphTexture});
  // Three points make a strip of six vertices, four triangles.
  EXPECT_EQ(geometry.vertices().size(), 6u);
  EXPECT_EQ(geometry.indices().size(), 12u);
  // Each pair straddles its point by the width: 0.2 units = 19.2 px at the ends.
  const auto& v = geometry.vertices();
  EXPECT_NEAR(std::hypot(v[0].x - v[1].x, v[0].y - v[1].y), 0.2f * 96, 0.01f);
}

}  // namespace
}  // namespace fb::render
