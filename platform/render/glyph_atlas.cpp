/*
 * Bakes a TrueType font into a single-channel coverage page with glyph metrics, saves and reloads
 * that page as a PNG and JSON pair, and decodes UTF-8 text into the codepoints used for lookup.
 * Baking filters the wanted codepoints by what the font has, then tries growing page sizes until
 * all glyphs fit. Both the baking and the loading path leave the glyphs sorted by codepoint, which
 * the binary search in find() depends on. Failures return an empty result or false, with a message
 * in the optional error string.
 */
#include "platform/render/glyph_atlas.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/files/whole_file.h"

namespace fb::render {
namespace {

// Rows kept free at the top of the bitmap for the white block.
constexpr int kWhiteRows = 4;

// A font or a baked glyph atlas: a few MB at most.
constexpr size_t kMaxFontBytes = 64u << 20;

std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
  const WholeFile file = readWholeFile(path, kMaxFontBytes);
  if (file.error != FileReadError::None) return std::nullopt;
  return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

// Callers may pass a null error pointer when they do not want the message.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Tries one page size, which the caller must already have set in atlas.width and atlas.height. A
// false result leaves the coverage unusable until the next attempt resets it.
bool packInto(std::span<const uint8_t> fontFile, float emPixels, std::vector<int>& codepoints,
              GlyphAtlas& atlas) {
  atlas.coverage.assign(static_cast<size_t>(atlas.width) * atlas.height, 0);
  stbtt_pack_context pack;
  // The packer is given the bitmap from below the white rows, with the height reduced to match.
  // The stride stays the full page width, and one pixel of padding separates the glyphs.
  if (!stbtt_PackBegin(&pack, atlas.coverage.data() + kWhiteRows * atlas.width, atlas.width,
                       atlas.height - kWhiteRows, atlas.width, 1, nullptr))
    return false;
  std::vector<stbtt_packedchar> packed(codepoints.size());
  stbtt_pack_range range{};
  // The macro makes stb read the size as pixels per em instead of ascender-to-descender height,
  // matching the scale bakeGlyphAtlas() uses for the line metrics.
  range.font_size = STBTT_POINT_SIZE(emPixels);
  range.array_of_unicode_codepoints = codepoints.data();
  range.num_chars = static_cast<int>(codepoints.size());
  range.chardata_for_range = packed.data();
  const int ok = stbtt_PackFontRanges(&pack, fontFile.data(), 0, &range, 1);
  stbtt_PackEnd(&pack);
  // Checked only after stbtt_PackEnd(), so the packer's memory is released on failure too.
  if (!ok) return false;

  atlas.glyphs.clear();
  for (size_t i = 0; i < codepoints.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.codepoint = static_cast<uint32_t>(codepoints[i]);
    g.x0 = p.x0;
    // The packer counted rows from below the white block, so the offset is added back to get page
    // coordinates. The quad offsets below are relative to the pen and need no shift.
    g.y0 = p.y0 + kWhiteRows;
    g.x1 = p.x1;
    g.y1 = p.y1 + kWhiteRows;
    g.left = p.xoff;
    g.top = p.yoff;
    g.right = p.xoff2;
    g.bottom = p.yoff2;
    g.advance = p.xadvance;
    atlas.glyphs.push_back(g);
  }
  return true;
}

// Returns false, leaving out untouched, when the key is absent or its value is not a number.
template <class T>
bool readNumber(const nlohmann::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<T>();
  return true;
}

}  // namespace

const Glyph* GlyphAtlas::find(uint32_t codepoint) const {
  // Finds the first glyph not below the codepoint, which may be a larger one or the end, hence the
  // equality test before returning it.
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                             [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
  return it != glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

std::vector<uint32_t> defaultCodepoints() {
  std::vector<uint32_t> out;
  // Printable ASCII is 32 to 126; 127 is a control character.
  for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  // Latin-1 letters and signs, typographic quotes and dashes, arrows, a tick and a star.
  for (uint32_t c :
       {0xA3u,   0xA9u,   0xAEu,   0xB0u,   0xD7u,   0xDFu,   0xE0u,   0xE4u,   0xE7u,   0xE8u,
        0xE9u,   0xEAu,   0xF1u,   0xF6u,   0xFCu,   0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu,
        0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2192u, 0x2605u, 0x2713u, 0xFFFDu})
    out.push_back(c);
  // The last entry, U+FFFD, is what nextCodepoint() returns for malformed text, so that case has a
  // glyph whenever the font supplies one.
  return out;
}

std::optional<GlyphAtlas> bakeGlyphAtlas(std::span<const uint8_t> fontFile, float emPixels,
                                         const std::vector<uint32_t>& codepoints,
                                         std::string* error) {
  stbtt_fontinfo info;
  // The emptiness test must come first, since the stb calls read the font header straight from the
  // pointer. Only the first font of a collection is used.
  if (fontFile.empty() || stbtt_GetNumberOfFonts(fontFile.data()) < 1 ||
      !stbtt_InitFont(&info, fontFile.data(), stbtt_GetFontOffsetForIndex(fontFile.data(), 0))) {
    setError(error, "not a TrueType font");
    return std::nullopt;
  }
  // Only what the font really has: a missing glyph would bake as its empty box.
  std::vector<int> present;
  for (uint32_t cp : codepoints)
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0)
      present.push_back(static_cast<int>(cp));
  // Sorting serves twice: unique() removes only adjacent duplicates, and the glyphs are later
  // stored in this order for find().
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());

  GlyphAtlas atlas;
  atlas.emPixels = emPixels;
  // Converts font units to pixels: with 1000 units per em and 50 pixels per em the scale is 0.05,
  // so an ascent of 800 becomes 40 pixels.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, emPixels);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas.ascent = static_cast<float>(ascent) * scale;
  atlas.descent = static_cast<float>(descent) * scale;
  atlas.lineGap = static_cast<float>(lineGap) * scale;

  // The smallest page that takes every glyph.
  static constexpr int kSizes[][2] = {{256, 256},   {512, 256},   {512, 512},  {1024, 512},
                                      {1024, 1024}, {2048, 1024}, {2048, 2048}};
  bool packed = false;
  // Each size has twice the area of the one before. Width and height are set before the call
  // because packInto() sizes the bitmap from them.
  for (const auto& size : kSizes) {
    atlas.width = size[0];
    atlas.height = size[1];
    if ((packed = packInto(fontFile, emPixels, present, atlas))) break;
  }
  if (!packed) {
    setError(error, "glyphs do not fit on a 2048 x 2048 page at this size");
    return std::nullopt;
  }
  atlas.whiteX = 0;
  atlas.whiteY = 0;
  atlas.whiteSize = kWhiteRows - 1;  // one clear row apart from the first glyphs
  // Fills a 3 x 3 block in rows 0 to 2. This has to follow packing, because packInto() zeroes the
  // whole page.
  for (int y = 0; y < atlas.whiteSize; ++y)
    std::fill_n(atlas.coverage.begin() + y * atlas.width, atlas.whiteSize, uint8_t{255});
  return atlas;
}

std::optional<GlyphAtlas> bakeGlyphAtlasFromFile(const std::string& fontPath, float emPixels,
                                                 std::string* error) {
  auto bytes = readBytes(fontPath);
  if (!bytes) {
    setError(error, "cannot read the font " + fontPath);
    return std::nullopt;
  }
  // The message is caught in a local string first so that the font path can be put in front of it.
  std::string why;
  auto atlas = bakeGlyphAtlas(*bytes, emPixels, defaultCodepoints(), &why);
  if (!atlas) setError(error, fontPath + ": " + why);
  return atlas;
}

// The PNG is written first, so a failure on the JSON leaves the new image already on disk.
bool writeGlyphAtlas(const GlyphAtlas& atlas, const std::string& pngPath,
                     const std::string& jsonPath, std::string* error) {
  if (!stbi_write_png(pngPath.c_str(), atlas.width, atlas.height, 1, atlas.coverage.data(),
                      atlas.width)) {
    setError(error, "cannot write " + pngPath);
    return false;
  }
  nlohmann::json j;
  j["emPixels"] = atlas.emPixels;
  j["ascent"] = atlas.ascent;
  j["descent"] = atlas.descent;
  j["lineGap"] = atlas.lineGap;
  j["width"] = atlas.width;
  j["height"] = atlas.height;
  // Position, then size: readGlyphAtlas() picks these out by index, as it does the ten columns of
  // each glyph row, so both sides must change together.
  j["white"] = {atlas.whiteX, atlas.whiteY, atlas.whiteSize};
  // One row a glyph: codepoint, texel box, quad around the pen, advance.
  nlohmann::json glyphs = nlohmann::json::array();
  for (const Glyph& g : atlas.glyphs)
    glyphs.push_back(
        {g.codepoint, g.x0, g.y0, g.x1, g.y1, g.left, g.top, g.right, g.bottom, g.advance});
  j["glyphs"] = std::move(glyphs);
  if (!writeWholeFile(jsonPath, j.dump() + "\n")) {
    setError(error, "cannot write " + jsonPath);
    return false;
  }
  return true;
}

// Checks the whole description before converting any array element, then loads the image and
// requires its size to agree with the JSON.
std::optional<GlyphAtlas> readGlyphAtlas(const std::string& pngPath, const std::string& jsonPath,
                                         std::string* error) {
  auto text = readBytes(jsonPath);
  if (!text) {
    setError(error, "cannot read " + jsonPath);
    return std::nullopt;
  }
  // The final false turns off exceptions: malformed text gives a discarded value, which then fails
  // the is_object() test.
  const auto j = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
  GlyphAtlas atlas;
  const nlohmann::json* white = nullptr;
  const nlohmann::json* glyphs = nullptr;
  bool ok = j.is_object() && readNumber(j, "emPixels", atlas.emPixels) &&
            readNumber(j, "ascent", atlas.ascent) && readNumber(j, "descent", atlas.descent) &&
            readNumber(j, "lineGap", atlas.lineGap) && readNumber(j, "width", atlas.width) &&
            readNumber(j, "height", atlas.height);
  if (ok) {
    auto w = j.find("white");
    auto g = j.find("glyphs");
    ok = w != j.end() && w->is_array() && w->size() == 3 && g != j.end() && g->is_array();
    if (ok) {
      // These point into j, which stays alive and unchanged until the function returns.
      white = &*w;
      glyphs = &*g;
    }
  }
  if (ok) {
    for (const auto& v : *white) ok = ok && v.is_number_integer();
    for (const auto& row : *glyphs) {
      ok = ok && row.is_array() && row.size() == 10;
      // Stops before the cells of a row with the wrong shape are examined; rows need exactly the
      // ten columns the writer emits.
      if (!ok) break;
      for (const auto& v : row) ok = ok && v.is_number();
    }
  }
  if (!ok) {
    setError(error, jsonPath + ": not a glyph atlas description");
    return std::nullopt;
  }
  atlas.whiteX = (*white)[0].get<int>();
  atlas.whiteY = (*white)[1].get<int>();
  atlas.whiteSize = (*white)[2].get<int>();
  for (const auto& row : *glyphs) {
    Glyph g;
    g.codepoint = row[0].get<uint32_t>();
    g.x0 = row[1].get<int>();
    g.y0 = row[2].get<int>();
    g.x1 = row[3].get<int>();
    g.y1 = row[4].get<int>();
    g.left = row[5].get<float>();
    g.top = row[6].get<float>();
    g.right = row[7].get<float>();
    g.bottom = row[8].get<float>();
    g.advance = row[9].get<float>();
    atlas.glyphs.push_back(g);
  }
  // The order of rows in the JSON is not relied on; find() needs them ascending.
  std::sort(atlas.glyphs.begin(), atlas.glyphs.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });

  int w = 0, h = 0, channels = 0;
  // Asking for one channel makes stb convert whatever the PNG holds, so the buffer is exactly w *
  // h bytes.
  stbi_uc* pixels = stbi_load(pngPath.c_str(), &w, &h, &channels, 1);
  if (!pixels) {
    setError(error, pngPath + ": " + stbi_failure_reason());
    return std::nullopt;
  }
  atlas.coverage.assign(pixels, pixels + static_cast<size_t>(w) * h);
  // The pixels are already copied, and freeing them here covers the size mismatch return below as
  // well.
  stbi_image_free(pixels);
  if (w != atlas.width || h != atlas.height) {
    setError(error, pngPath + ": size does not match " + jsonPath);
    return std::nullopt;
  }
  return atlas;
}

// Decodes the UTF-8 sequence at pos, which must be less than text.size(), and moves pos past it.
// Malformed input yields U+FFFD and advances one byte, so a caller's loop keeps moving. The bytes
// E2 82 AC go from 0x2 to 0x82 to 0x20AC, the euro sign.
uint32_t nextCodepoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  int extra = 0;
  uint32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    // Reached by a continuation byte with no lead before it, or by a value of 0xF8 and above.
    ++pos;
    return 0xFFFD;
  }
  // The last continuation byte sits at pos + extra, so a sequence cut off by the end of the text
  // is caught before it is read.
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
      // 41 gives U+FFFD and then the letter A.
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

}  // namespace fb::render
