#pragma once
// Turns named pictures into atlas pages and the index that says where each one is.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/atlas/packer.h"
#include "tools/atlas/pixels.h"

namespace fb::atlas {

struct NamedImage {
  std::string id;  // e.g. "menu/play_button"
  RgbaImage image;
};

struct BuildOptions {
  PackOptions pack;
  int extrude = 1;  // border pixels repeated outwards, inside the padding
  // Images are grouped by the top folder of their id ("menu/play_button" is in "menu") and a
  // page holds one group only, so a scene needs the pages of the folders it draws from and no
  // others. The folders of one entry here make one group together (UI that several scenes
  // share); its name is theirs joined by "+".
  std::vector<std::vector<std::string>> sharedFolders;
};

struct Atlas {
  std::vector<RgbaImage> pages;
  std::vector<std::string> pageGroups;  // the group each page holds ("menu", "common+fx")
  nlohmann::json index;                 // {"pages": [...], "images": {id: {page, x, y, w, h}}}
};

// The group an image id belongs to: its top folder, or the shared group that folder is in.
std::string groupOf(const std::string& id, const BuildOptions& options);

// Images are placed in id order and groups in name order, so the same inputs always give the
// same pages. Throws std::invalid_argument naming the image for a duplicate or malformed id, or
// one too big, and naming a folder given to two shared groups.
Atlas buildAtlas(std::vector<NamedImage> images, const BuildOptions& options);

// The page file name for page `n`: "atlas0.png", "atlas1.png", ...
std::string pageFileName(int n);

struct PageFormat {
  bool palette = false;  // try 8-bit palette pages first (see palette_png.h)
  int minPaletteQuality = 90;
};

// What was written for one page.
struct WrittenPage {
  std::string file;
  bool palette = false;
  long long bytes = 0;
};

// Writes the pages and atlas.json into `dir` (the index last, so a failed run leaves no index
// newer than its inputs) and deletes page files left over from a run that made more pages.
std::vector<WrittenPage> writeAtlas(const Atlas& atlas, const std::string& dir,
                                    const PageFormat& format = {});

}  // namespace fb::atlas
