// The panel titles sit inside their cards' blue headers: the ink of every glyph, descenders
// included, clears the header's outline above and its shadow line below, on the built scenes
// laid out with the game's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "apps/common/boot.h"
#include "apps/common/game.h"
#include "core/register.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "shell/register.h"

namespace fb::test {
namespace {

// The card pictures draw their header from 16 px (below the outline and its highlight) to 114 px
// (where the shadow line starts) under the card's top edge.
constexpr float kHeaderTop = 16, kHeaderBottom = 114;

struct TitleCase {
  int scene;
  std::string card, title;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
  *out << c.title;
}

class TitleFit : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleFit, TheTitleFitsItsHeader) {
  const TitleCase& c = GetParam();
  std::string error;
  const auto font =
      render::bakeGlyphAtlasFromFile(render::kDefaultFontPath, render::kDefaultEmPixels, &error);
  if (!font) GTEST_SKIP() << error;
  resetCoreState();
  resetShellState();
  Game game(registerGameScripts);
  ASSERT_TRUE(game.loadContent(FB_BUILT_CONTENT_DIR, error)) << error;
  game.start(c.scene);
  game.frame(1.0f / 60);
  GameObject* card = game.world().findPath(c.card).get();
  GameObject* title = game.world().findPath(c.title).get();
  ASSERT_TRUE(card && title) << c.card << " / " << c.title;
  const Text& text = *title->get<Text>();
  const float cardTop = card->get<Sprite>()->worldBounds().maxY;
  const float scale = text.fontSize / font->emPixels;
  float inkTop = -1e9f, inkBottom = 1e9f;
  for (const render::GlyphQuad& g :
       render::layoutText(*font, text.text, render::TextAlign::Center)) {
    inkTop = std::max(inkTop, g.top);
    inkBottom = std::min(inkBottom, g.bottom);
  }
  const float y = title->worldPosition().y;
  SCOPED_TRACE("ink from " + std::to_string(y + inkBottom * scale) + " to " +
               std::to_string(y + inkTop * scale) + ", header from " +
               std::to_string(cardTop - kHeaderBottom) + " to " +
               std::to_string(cardTop - kHeaderTop));
  EXPECT_LE(y + inkTop * scale, cardTop - kHeaderTop) << text.text << " rises above its header";
  EXPECT_GE(y + inkBottom * scale, cardTop - kHeaderBottom)
      << text.text << " reaches the header's lower edge";
  resetCoreState();
  resetShellState();
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TitleFit,
    ::testing::Values(TitleCase{0, "Canvas/Policy Panel/Policy Card",
                                "Canvas/Policy Panel/Policy Card/Policy Title"},
                      TitleCase{3, "Settings/Panel/Card", "Settings/Panel/Card/Title"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) {
      return info.param.scene == 0 ? std::string("PrivacyPolicy") : std::string("Settings");
    });

}  // namespace
}  // namespace fb::test
