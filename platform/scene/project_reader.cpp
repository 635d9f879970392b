/*
 * Fills ProjectConfig and AtlasIndex from parsed documents. Both readers reset their target first,
 * then go through the entries one by one, reporting a bad entry and carrying on, so the target can
 * be partly filled when errors were reported. Callers therefore judge success by the error list,
 * as neither reader returns a result. Scenes keep their positions, while bad layers and images are
 * left out.
 */
#include "platform/scene/project_reader.h"

#include <algorithm>

namespace fb {

namespace {
constexpr size_t kMaxScenes = 100;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxAtlasPages = 64;
constexpr size_t kMaxAtlasImages = 1u << 16;

// Scene paths stay inside the content folder.
bool safeRelativePath(const std::string& path) {
  // A backslash is refused outright because Windows takes it as a separator, and the split on '/'
  // below would miss a ".." written with it.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // The <= gives a trailing slash one more round: "a/" has size 2, start reaches 2, and the empty
  // part is refused. For "a/b.json" the parts are "a" and "b.json", then start is 9, past the size
  // of 8.
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

void readProjectJson(const Json& doc, const Site& site, ProjectConfig& out) {
  out = {};
  if (!expectObject(doc, site)) return;
  checkKeys(doc, site, {"scenes", "layers"}, "the project");
  if (const Json* scenes = member(doc, "scenes")) {
    const Site at = site / "scenes";
    if (expectArray(*scenes, at, kMaxScenes)) {
      for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        std::string path;
        // null passes without an error and leaves the path empty, marking a scene number with no
        // file.
        if (!s.is_null() && readString(s, at / i, path)) {
          const bool json = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
          if (!safeRelativePath(path) || !json) {
            (at / i).error("expected a .json path inside the content folder, or null");
            path.clear();
          }
        }
        // Added even when the entry was bad, so that a scene's position here stays its number in
        // the file.
        out.scenes.push_back(path);
      }
    }
  } else {
    (site / "scenes").error("missing \"scenes\"");
  }
  if (const Json* layers = member(doc, "layers")) {
    const Site at = site / "layers";
    if (expectArray(*layers, at, kMaxLayers)) {
      for (size_t i = 0; i < layers->size(); ++i) {
        std::string name;
        if (!readString((*layers)[i], at / i, name)) continue;
        if (name.empty()) {
          (at / i).error("expected a layer name");
        } else if (std::find(out.layers.begin(), out.layers.end(), name) != out.layers.end()) {
          (at / i).error("layer " + inQuotes(name) + " is listed twice");
        } else {
          out.layers.push_back(name);
        }
      }
    }
  } else {
    (site / "layers").error("missing \"layers\"");
  }
}

void readAtlasJson(const Json& doc, const Site& site, AtlasIndex& out) {
  out.clear();
  if (!expectObject(doc, site)) return;
  checkKeys(doc, site, {"pages", "images"}, "the atlas index");
  // Stays 0 when "pages" is missing or malformed, and then no image can pass the page check below.
  size_t pageCount = 0;
  if (const Json* pages = member(doc, "pages")) {
    if (expectArray(*pages, site / "pages", kMaxAtlasPages)) {
      for (size_t i = 0; i < pages->size(); ++i) {
        std::string page;
        // Page names are only checked, not kept. A bad one still counts, so the page numbers of
        // the images keep their meaning.
        readString((*pages)[i], site / "pages" / i, page);
      }
      pageCount = pages->size();
    }
  } else {
    (site / "pages").error("missing \"pages\"");
  }
  const Json* images = member(doc, "images");
  if (!images) {
    (site / "images").error("missing \"images\"");
    return;
  }
  if (!expectObject(*images, site / "images")) return;
  if (images->size() > kMaxAtlasImages) {
    (site / "images").error("more than " + std::to_string(kMaxAtlasImages) + " images");
    return;
  }
  for (auto it = images->begin(); it != images->end(); ++it) {
    const Site at = site / "images" / it.key();
    if (!expectObject(it.value(), at)) continue;
    checkKeys(it.value(), at, {"page", "x", "y", "w", "h"}, "an atlas image");
    AtlasImage image;
    bool ok = true;
    const std::pair<const char*, int*> fields[] = {
        {"page", &image.page}, {"x", &image.x}, {"y", &image.y}, {"w", &image.w}, {"h", &image.h}};
    // Goes through all five fields even after a failure, so one pass reports every problem of an
    // image.
    for (const auto& [name, target] : fields) {
      const Json* v = member(it.value(), name);
      if (!v) {
        (at / name).error(std::string("missing \"") + name + "\"");
        ok = false;
        continue;
      }
      int32_t value = 0;
      if (!readInt(*v, at / name, value) || value < 0) {
        // readInt leaves value at 0 when it fails, so a negative value means it succeeded: -3 gets
        // this message, a string only readInt's.
        if (value < 0) (at / name).error("expected a number of pixels, 0 or more");
        ok = false;
        continue;
      }
      *target = value;
    }
    // Pages count from 0: with two pages, 0 and 1 pass and 2 is an error. Skipped after a field
    // error, when page may not have been read.
    if (ok && static_cast<size_t>(image.page) >= pageCount) {
      (at / "page").error("no page " + std::to_string(image.page) + " in \"pages\"");
      ok = false;
    }
    if (ok) out[it.key()] = image;
  }
}

}  // namespace fb
