/*
 * Checks named pictures, sorts them by id, turns their folders into numbered groups, has the
 * packer place them, then draws the pages and fills the JSON index. Sizes, groups and placements
 * are parallel lists that share the sorted images' positions, so nothing may reorder the images
 * once sizes are collected. Page numbers link the steps: the index refers to a page by number, and
 * writing derives the file name from that same number.
 */
#include "tools/atlas/atlas_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "tools/atlas/palette_png.h"

namespace fb::atlas {
namespace {

// Refuses blanks, control characters, quotes, backslashes and non-ASCII bytes as well as empty
// path parts: "menu/play_button" passes, "menu//play" and "/menu" throw. The unsigned char
// parameter makes bytes from 0x80 up fail the upper bound.
void checkId(const std::string& id) {
  const bool ok =
      !id.empty() && id.front() != '/' && id.back() != '/' && id.find("//") == std::string::npos &&
      std::all_of(id.begin(), id.end(),
                  [](unsigned char c) { return c > ' ' && c != '\\' && c != '"' && c < 0x7f; });
  if (!ok) throw std::invalid_argument("malformed image id \"" + id + "\"");
}

// One set spans all the entries, so a folder repeated within a single entry is refused too.
void checkSharedFolders(const BuildOptions& options) {
  std::set<std::string> seen;
  for (const auto& folders : options.sharedFolders)
    for (const std::string& folder : folders)
      if (folder.empty() || folder.find('/') != std::string::npos || !seen.insert(folder).second)
        throw std::invalid_argument("shared folder \"" + folder +
                                    "\" is empty, nested or in two groups");
}

}  // namespace

// An id without a slash is its own folder, so "logo" falls in group "logo". With the entry
// {"common", "fx"}, "fx/spark" gives "common+fx", in the entry's order.
std::string groupOf(const std::string& id, const BuildOptions& options) {
  const std::string folder = id.substr(0, id.find('/'));
  for (const auto& folders : options.sharedFolders) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) continue;
    std::string name;
    for (const std::string& f : folders) name += (name.empty() ? "" : "+") + f;
    return name;
  }
  return folder;
}

std::string pageFileName(int n) {
  return "atlas" + std::to_string(n) + ".png";
}

Atlas buildAtlas(std::vector<NamedImage> images, const BuildOptions& options) {
  // The packer leaves the padding on each side of an image, so a border no wider than that cannot
  // reach a neighbour's pixels.
  if (options.extrude < 0 || options.extrude > options.pack.padding)
    throw std::invalid_argument("extrusion must lie within the padding");
  checkSharedFolders(options);
  std::sort(images.begin(), images.end(),
            [](const NamedImage& a, const NamedImage& b) { return a.id < b.id; });
  std::vector<Size> sizes;
  for (size_t i = 0; i < images.size(); ++i) {
    checkId(images[i].id);
    // Sorting has put equal ids side by side, so comparing with the previous one finds every
    // duplicate.
    if (i > 0 && images[i].id == images[i - 1].id)
      throw std::invalid_argument("image id \"" + images[i].id + "\" is given twice");
    const Size size{images[i].image.w, images[i].image.h};
    if (!fitsOnPage(size, options.pack))
      throw std::invalid_argument("image \"" + images[i].id + "\" (" + std::to_string(size.w) +
                                  "x" + std::to_string(size.h) + ") is empty or larger than a " +
                                  std::to_string(options.pack.maxPageSize) +
                                  " px page less its padding");
    sizes.push_back(size);
  }

  // Groups are numbered in name order, which is the order of their pages.
  std::map<std::string, int> groupNumbers;
  // The 0 is a placeholder; real numbers need the complete, sorted set of names.
  for (const NamedImage& image : images) groupNumbers.emplace(groupOf(image.id, options), 0);
  std::vector<std::string> groupNames;
  for (auto& [name, number] : groupNumbers) {
    // The size before the push is the next free number: "common+fx" gets 0, then "menu" gets 1.
    number = static_cast<int>(groupNames.size());
    groupNames.push_back(name);
  }
  std::vector<int> groups;
  for (const NamedImage& image : images)
    groups.push_back(groupNumbers.at(groupOf(image.id, options)));
  const PackResult packed = packGroups(sizes, groups, options.pack);

  Atlas atlas;
  atlas.index["pages"] = nlohmann::json::array();
  atlas.index["images"] = nlohmann::json::object();
  for (size_t p = 0; p < packed.pages.size(); ++p) {
    atlas.pages.emplace_back(packed.pages[p].w, packed.pages[p].h);
    atlas.pageGroups.push_back(groupNames[static_cast<size_t>(packed.pageGroups[p])]);
    atlas.index["pages"].push_back(pageFileName(static_cast<int>(p)));
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const Placement& at = packed.placements[i];
    // The source image is moved from here, so the size below must come from the local picture.
    RgbaImage picture = std::move(images[i].image);
    bleedIntoTransparentRim(picture);
    blitExtruded(atlas.pages[static_cast<size_t>(at.page)], picture, at.x, at.y, options.extrude);
    // The position is that of the picture itself, inside its extruded border.
    atlas.index["images"][images[i].id] = {
        {"page", at.page}, {"x", at.x}, {"y", at.y}, {"w", picture.w}, {"h", picture.h}};
  }
  return atlas;
}

std::vector<WrittenPage> writeAtlas(const Atlas& atlas, const std::string& dir,
                                    const PageFormat& format) {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  std::vector<WrittenPage> written;
  for (size_t p = 0; p < atlas.pages.size(); ++p) {
    WrittenPage page{pageFileName(static_cast<int>(p))};
    const std::string path = (fs::path(dir) / page.file).string();
    // A false result from the palette attempt falls through to the RGBA save.
    page.palette = format.palette && savePalettePng(path, atlas.pages[p], format.minPaletteQuality);
    if (!page.palette) savePng(path, atlas.pages[p]);
    page.bytes = static_cast<long long>(fs::file_size(path));
    written.push_back(page);
  }
  // Stops at the first number with no file: after writing two pages, it tries atlas2.png,
  // atlas3.png and so on.
  for (int n = static_cast<int>(atlas.pages.size());; ++n) {
    const fs::path stale = fs::path(dir) / pageFileName(n);
    if (!fs::remove(stale)) break;
  }
  const fs::path index = fs::path(dir) / "atlas.json";
  const fs::path temp = fs::path(dir) / "atlas.json.tmp";
  {
    // The inner scope closes the stream before the rename puts the finished index in place.
    std::ofstream out(temp);
    out << atlas.index.dump(1) << '\n';
    if (!out) throw std::runtime_error(temp.string() + ": cannot write the atlas index");
  }
  fs::rename(temp, index);
  return written;
}

}  // namespace fb::atlas
