// fb-fontbake: bakes the game's glyph atlas (a grey PNG and a JSON file of metrics) from a
// TrueType font, so that a build can ship the atlas instead of the font.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/glyph_atlas.h"

namespace {

// The stream is a parameter because requested help goes to stdout and command line mistakes go to
// stderr.
void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: fb-fontbake [--font FILE] [--em PIXELS] OUT.png OUT.json\n"
               "  --font FILE   TrueType font (default %s)\n"
               "  --em PIXELS   pixels per em to bake at (default %g)\n",
               fb::render::kDefaultFontPath, static_cast<double>(fb::render::kDefaultEmPixels));
}

}  // namespace

// Exits with 0 on success or help, 1 when baking or writing fails, and 2 for a bad command line.
int main(int argc, char** argv) {
  std::string font = fb::render::kDefaultFontPath;
  float em = fb::render::kDefaultEmPixels;
  std::string outputs[2];
  int outputCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(stdout);
      return 0;
    } else if (arg == "--font" && i + 1 < argc) {
      // As the last argument, an option has no value to take; it then misses this branch and,
      // starting with a dash, ends in the usage error.
      font = argv[++i];
    } else if (arg == "--em" && i + 1 < argc) {
      char* end = nullptr;
      em = std::strtof(argv[++i], &end);
      // Parsing must consume the whole argument, so "48px" stops at the p and is refused. An empty
      // argument parses as 0 and fails the range test.
      if (*end != '\0' || em < 4 || em > 512) {
        std::fprintf(stderr, "fb-fontbake: --em wants a size from 4 to 512 pixels\n");
        return 2;
      }
    } else if (!arg.empty() && arg[0] != '-' && outputCount < 2) {
      // The first path is the PNG and the second the JSON; a third falls through to the usage
      // error.
      outputs[outputCount++] = arg;
    } else {
      usage(stderr);
      return 2;
    }
  }
  if (outputCount != 2) {
    usage(stderr);
    return 2;
  }
  std::string error;
  auto atlas = fb::render::bakeGlyphAtlasFromFile(font, em, &error);
  if (!atlas) {
    std::fprintf(stderr, "fb-fontbake: %s\n", error.c_str());
    return 1;
  }
  if (!fb::render::writeGlyphAtlas(*atlas, outputs[0], outputs[1], &error)) {
    std::fprintf(stderr, "fb-fontbake: %s\n", error.c_str());
    return 1;
  }
  std::printf("fb-fontbake: %zu glyphs on a %d x %d page\n", atlas->glyphs.size(), atlas->width,
              atlas->height);
  return 0;
}
