// loadProject: the build index, the atlas index and the animation clips.
#include <algorithm>
#include <filesystem>

#include "platform/scene/animation_reader.h"
#include "platform/scene/json_input.h"
#include "platform/scene/loader.h"
#include "platform/scene/project_reader.h"

namespace fb {

// Adds the file's clips to `clips`. The caller passes the same definedIn for a whole run of files,
// which is how an id repeated across files is noticed. The result covers this file only, whatever
// `errors` held before.
bool loadAnimationFile(const std::string& path, const std::string& displayName,
                       const AtlasIndex* atlas, AnimationIndex& clips,
                       std::unordered_map<std::string, std::string>& definedIn,
                       ContentErrors& errors) {
  const size_t before = errors.messages.size();
  const ContentLimits limits;
  const Site site(errors, displayName);
  const Json doc = loadContentJson(path, site, limits);
  if (doc.is_discarded()) return false;
  ContentIndex index;
  index.atlas = atlas;
  readAnimationFile(doc, site, limits, index, clips, definedIn);
  return errors.messages.size() == before;
}

// A part that fails does not stop the others, so one run reports the errors of the project, the
// atlas and the clips together. The atlas has to be read before the clips, which are given it for
// their check.
bool loadProject(World& world, const std::string& contentDir, ContentErrors& errors) {
  namespace fs = std::filesystem;
  const size_t before = errors.messages.size();
  const ContentLimits limits;

  const std::string projectName = "content/project.json";
  const Json project =
      loadContentJson(contentDir + "/project.json", Site(errors, projectName), limits);
  if (!project.is_discarded()) readProjectJson(project, Site(errors, projectName), world.project());

  std::error_code ec;
  const std::string atlasPath = contentDir + "/atlas.json";
  // Cleared first, so a missing or unreadable atlas.json leaves no images from an earlier load.
  world.atlas().clear();
  if (fs::is_regular_file(atlasPath, ec)) {
    const std::string atlasName = "content/atlas.json";
    const Json atlas = loadContentJson(atlasPath, Site(errors, atlasName), limits);
    if (!atlas.is_discarded()) readAtlasJson(atlas, Site(errors, atlasName), world.atlas());
  } else {
    world.log().warn("no atlas index (atlas.json): sprites have no images");
  }

  // Clip files in name order, so "defined twice" always names the same file.
  std::vector<fs::path> clipFiles;
  // The error_code forms do not throw: a missing anim folder sets ec and leaves the list empty.
  for (fs::directory_iterator it(contentDir + "/anim", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") clipFiles.push_back(it->path());
  std::sort(clipFiles.begin(), clipFiles.end());
  std::unordered_map<std::string, std::string> definedIn;
  // An empty atlas is passed as null, which stands for having no atlas, not for one without
  // images.
  const AtlasIndex* atlas = world.atlas().empty() ? nullptr : &world.atlas();
  for (const fs::path& file : clipFiles)
    loadAnimationFile(file.string(), "content/anim/" + file.filename().string(), atlas,
                      world.animations(), definedIn, errors);
  return errors.messages.size() == before;
}

}  // namespace fb
