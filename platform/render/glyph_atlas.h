#pragma once
// A font baked into one coverage bitmap: made from a TrueType file at build time (fb-fontbake),
// so the desktop and web builds ship a small PNG + JSON instead of the font.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fb::render {

// Where Debian's fonts-dejavu-core puts the game's font.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Glyphs are baked this large: texts are mostly 36 to 96 canvas units high.
inline constexpr float kDefaultEmPixels = 64;

struct Glyph {
  uint32_t codepoint = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;              // texels on the atlas
  float left = 0, top = 0, right = 0, bottom = 0;  // quad around the pen, pixels, y down
  float advance = 0;                               // pixels
};

struct GlyphAtlas {
  float emPixels = 0;                          // size the glyphs were baked at: pixels per em
  float ascent = 0, descent = 0, lineGap = 0;  // pixels at that size; descent is negative
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;              // width * height, row 0 at the top
  int whiteX = 0, whiteY = 0, whiteSize = 0;  // a fully covered block, for untextured shapes
  std::vector<Glyph> glyphs;                  // sorted by codepoint

  const Glyph* find(uint32_t codepoint) const;
  float lineHeight() const { return ascent - descent + lineGap; }
};

// Printable ASCII and the few other characters the game's texts may use.
std::vector<uint32_t> defaultCodepoints();

// Bakes the codepoints the font has; nullopt (and *error) when the font cannot be read.
std::optional<GlyphAtlas> bakeGlyphAtlas(std::span<const uint8_t> fontFile, float emPixels,
                                         const std::vector<uint32_t>& codepoints,
                                         std::string* error);
std::optional<GlyphAtlas> bakeGlyphAtlasFromFile(const std::string& fontPath, float emPixels,
                                                 std::string* error);

// The build-time form: a grey PNG of the coverage and a JSON file of the metrics.
bool writeGlyphAtlas(const GlyphAtlas& atlas, const std::string& pngPath,
                     const std::string& jsonPath, std::string* error);
std::optional<GlyphAtlas> readGlyphAtlas(const std::string& pngPath, const std::string& jsonPath,
                                         std::string* error);

// Next codepoint of UTF-8 text; malformed bytes read as U+FFFD one byte at a time.
uint32_t nextCodepoint(std::string_view text, size_t& pos);

}  // namespace fb::render
