/*
 * Helpers for the smoke tests that search $PATH, quote text for shell commands and check that a
 * screenshot decodes, has the expected size and holds enough different colours; they share no
 * state.
 */
#include "tests/render/smoke_support.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace fb::test {
namespace {

// A blank or single-colour frame has a handful of colours; any real scene has hundreds.
constexpr size_t kMinColours = 16;

}  // namespace

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  // The bound is <= so that an empty last entry still gets its turn. Without a further colon, find
  // gives npos, which min cuts to the length: for "/bin:/usr" start goes 0, 5, 10 and the loop
  // ends.
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(start, end - start)) / program;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return true;
    start = end + 1;
  }
  return false;
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped
  // quote and opens it again: a'b becomes 'a'\''b'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string checkPicture(const std::filesystem::path& png, int width, int height) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  if (!pixels) return "no readable PNG";
  std::set<uint32_t> colours;
  // Counting stops at the 16th colour, so a varied picture is settled early.
  for (size_t i = 0; i < static_cast<size_t>(w) * h && colours.size() < kMinColours; ++i)
    colours.insert(static_cast<uint32_t>(pixels[3 * i]) << 16 | pixels[3 * i + 1] << 8 |
                   pixels[3 * i + 2]);
  stbi_image_free(pixels);
  if (w != width || h != height)
    return "size " + std::to_string(w) + " x " + std::to_string(h) + ", expected " +
           std::to_string(width) + " x " + std::to_string(height);
  if (colours.size() < kMinColours)
    return "looks blank: only " + std::to_string(colours.size()) + " colours";
  return {};
}

}  // namespace fb::test
