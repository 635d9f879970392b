// fb-atlas: packs rasterised sprites into atlas pages plus an index.
//
//   fb-atlas --out-dir DIR [--list FILE] [--max-size N] [--padding N] [--extrude N] [--palette]
//            [--any-size] [--share FOLDER,FOLDER...]... [ID=PNG ...]
//
// Writes DIR/atlas0.png, DIR/atlas1.png, ... and DIR/atlas.json. A page holds the images of one
// top folder of their ids; --share puts the named folders on pages of their own together. With
// --palette a page is written as an 8-bit palette PNG when 256 colours reproduce it well, else
// as RGBA. With --any-size pages are as small as fits, not powers of two.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/atlas_builder.h"
#include "tools/atlas/input_list.h"
#include "tools/atlas/palette_png.h"

namespace {

struct CommandLine {
  std::string outDir;
  std::vector<fb::atlas::InputImage> inputs;
  fb::atlas::BuildOptions options;
  fb::atlas::PageFormat format;
};

int parseCount(const std::string& flag, const std::string& value) {
  size_t used = 0;
  int n = -1;
  try {
    n = std::stoi(value, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != value.size() || n < 0)
    throw std::runtime_error(flag + " expects a whole number, got \"" + value + "\"");
  return n;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open the image list");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> splitFolders(const std::string& list) {
  std::vector<std::string> folders;
  std::istringstream parts(list);
  for (std::string folder; std::getline(parts, folder, ',');) folders.push_back(folder);
  return folders;
}

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--out-dir") {
      cl.outDir = value();
    } else if (arg == "--list") {
      const std::string file = value();
      for (auto& input : fb::atlas::parseInputList(readFile(file), file))
        cl.inputs.push_back(std::move(input));
    } else if (arg == "--max-size") {
      cl.options.pack.maxPageSize = parseCount(arg, value());
    } else if (arg == "--padding") {
      cl.options.pack.padding = parseCount(arg, value());
    } else if (arg == "--extrude") {
      cl.options.extrude = parseCount(arg, value());
    } else if (arg == "--palette") {
      cl.format.palette = true;
    } else if (arg == "--any-size") {
      cl.options.pack.powerOfTwo = false;
    } else if (arg == "--share") {
      cl.options.sharedFolders.push_back(splitFolders(value()));
    } else if (arg.rfind("--", 0) == 0) {
      throw std::runtime_error("unknown option " + arg);
    } else {
      cl.inputs.push_back(fb::atlas::parseInputArgument(arg));
    }
  }
  if (cl.outDir.empty()) throw std::runtime_error("--out-dir is required");
  return cl;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const CommandLine cl = parseCommandLine(argc, argv);
    std::vector<fb::atlas::NamedImage> images;
    for (const auto& input : cl.inputs) {
      try {
        images.push_back({input.id, fb::atlas::loadPng(input.path)});
      } catch (const std::exception& e) {
        throw std::runtime_error("image \"" + input.id + "\": " + e.what());
      }
    }
    const fb::atlas::Atlas atlas = fb::atlas::buildAtlas(std::move(images), cl.options);
    if (cl.format.palette && !fb::atlas::palettePngAvailable())
      std::printf("fb-atlas: built without palette support; writing RGBA pages\n");
    const auto written = fb::atlas::writeAtlas(atlas, cl.outDir, cl.format);
    std::printf("fb-atlas: %zu images on %zu page(s) in %s\n", cl.inputs.size(), atlas.pages.size(),
                cl.outDir.c_str());
    for (size_t p = 0; p < written.size(); ++p)
      std::printf("fb-atlas:   %s %s %dx%d %s %lld bytes\n", written[p].file.c_str(),
                  atlas.pageGroups[p].c_str(), atlas.pages[p].w, atlas.pages[p].h,
                  written[p].palette ? "palette" : "rgba", written[p].bytes);
    return EXIT_SUCCESS;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fb-atlas: error: %s\n", e.what());
    return EXIT_FAILURE;
  }
}
