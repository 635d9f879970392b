/*
 * Walks the scene's JSON and tries every string value as an image id, then as a clip name, then as
 * a template name, whose file is walked in the same way. What it gathers are art folders, which
 * scenePages turns into page numbers at the end. A string that merely happens to match a name
 * counts too, so the result may hold a page more than needed.
 */
#include "platform/scene/scene_pages.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "platform/components.h"
#include "platform/scene/json_input.h"
#include "platform/scene/templates.h"

namespace fb {
namespace {

// "ui/button" gives "ui". Without a slash, find returns npos and the whole id is its own folder.
std::string folderOf(const std::string& imageId) {
  return imageId.substr(0, imageId.find('/'));
}

class NamedFolders {
 public:
  NamedFolders(std::string templatesDir, const AtlasIndex& atlas, const AnimationIndex& clips)
      : templatesDir_(std::move(templatesDir)), atlas_(atlas), clips_(clips) {}

  void readFile(const std::string& path) {
    ContentErrors ignored;  // the scene loader reports what is wrong with the file
    walk(loadContentJson(path, Site(ignored, path), ContentLimits{}));
  }

  const std::set<std::string>& folders() const { return folders_; }

 private:
  void walk(const nlohmann::json& value) {
    // Only values get here; the keys of objects are not tried as names.
    if (value.is_string()) {
      name(value.get_ref<const std::string&>());
    } else if (value.is_object()) {
      // An effect that names no image shows its default one.
      if (value.contains("particles")) name(ParticleEffect().image);
      for (const auto& item : value) walk(item);
    } else if (value.is_array()) {
      for (const auto& item : value) walk(item);
    }
  }

  void name(const std::string& text) {
    if (atlas_.count(text)) {
      folders_.insert(folderOf(text));
    } else if (const auto clip = clips_.find(text); clip != clips_.end() && clip->second) {
      for (const auto& frame : clip->second->frames)
        if (atlas_.count(frame.image)) folders_.insert(folderOf(frame.image));
    } else if (!templatesDir_.empty() && TemplateLibrary::validName(text) &&
               templatesRead_.insert(text).second) {
      const std::string file = templatesDir_ + "/" + text + ".json";
      struct stat info {};
      if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) readFile(file);
    }
  }

  std::string templatesDir_;
  const AtlasIndex& atlas_;
  const AnimationIndex& clips_;
  std::set<std::string> folders_;
  // A name goes in before its file is looked for, so templates that name each other end the walk,
  // and a text without a file costs one stat.
  std::set<std::string> templatesRead_;
};

}  // namespace

std::vector<int> scenePages(const std::string& sceneFile, const std::string& templatesDir,
                            const AtlasIndex& atlas, const AnimationIndex& clips) {
  NamedFolders named(templatesDir, atlas, clips);
  named.readFile(sceneFile);
  std::vector<int> pages;
  for (const auto& [id, image] : atlas)
    if (named.folders().count(folderOf(id))) pages.push_back(image.page);
  // unique drops only equal neighbours, so the pages are sorted first: 3, 1, 3 becomes 1, 3.
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

}  // namespace fb
