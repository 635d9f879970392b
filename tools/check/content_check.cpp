#include "tools/check/content_check.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/scene/json_input.h"
#include "platform/scene/loader.h"
#include "platform/scene/project_reader.h"

namespace fb {

namespace {
namespace fs = std::filesystem;

// The .json files directly in a folder, in name order.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// Sound ids: every .wav and .ogg under the folder, by path without the extension.
std::set<std::string> soundIds(const fs::path& dir) {
  std::set<std::string> ids;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (!it->is_regular_file(ec) || (p.extension() != ".wav" && p.extension() != ".ogg")) continue;
    fs::path id = fs::relative(p, dir, ec);
    id.replace_extension();
    ids.insert(id.generic_string());
  }
  return ids;
}

// A shared template's error is found with every scene that uses it: print it once.
void collect(ContentErrors& errors, CheckReport& report) {
  for (const std::string& m : errors.messages)
    if (std::find(report.errors.begin(), report.errors.end(), m) == report.errors.end())
      report.errors.push_back(m);
  ++report.filesChecked;
}
}  // namespace

CheckReport checkContent(const ScriptRegistry& registry, const CheckOptions& options) {
  CheckReport report;
  for (const std::string& e : registry.errors()) report.errors.push_back("scripts: " + e);
  const fs::path root(options.contentDir);
  // Messages name files as the content folder's own name plus the path inside it.
  std::string folder = root.lexically_normal().filename().string();
  if (folder.empty()) folder = root.lexically_normal().parent_path().filename().string();
  const auto shown = [&](const fs::path& p) {
    std::error_code ec;
    return folder + "/" + fs::relative(p, root, ec).generic_string();
  };
  const ContentLimits limits;

  ProjectConfig project;
  {
    ContentErrors errors;
    const std::string name = folder + "/project.json";
    const Site site(errors, name);
    const nlohmann::json doc = loadContentJson((root / "project.json").string(), site, limits);
    if (!doc.is_discarded()) readProjectJson(doc, site, project);
    for (size_t i = 0; i < project.scenes.size(); ++i) {
      std::error_code ec;
      const std::string& scene = project.scenes[i];
      if (!scene.empty() && !fs::is_regular_file(root / scene, ec))
        (site / "scenes" / i).error("no scene file " + folder + "/" + scene);
    }
    collect(errors, report);
  }

  AtlasIndex atlas;
  const bool haveAtlas = !options.atlasJson.empty();
  if (haveAtlas) {
    ContentErrors errors;
    const Site site(errors, options.atlasJson);
    const nlohmann::json doc = loadContentJson(options.atlasJson, site, limits);
    if (!doc.is_discarded()) readAtlasJson(doc, site, atlas);
    collect(errors, report);
  }

  std::set<std::string> sounds;
  const bool haveSounds = !options.soundsDir.empty();
  if (haveSounds) {
    std::error_code ec;
    if (!fs::is_directory(options.soundsDir, ec))
      report.errors.push_back(options.soundsDir + ": no such folder of built sounds");
    sounds = soundIds(options.soundsDir);
  }

  AnimationIndex clips;
  std::unordered_map<std::string, std::string> definedIn;
  for (const fs::path& file : jsonFiles(root / "anim")) {
    ContentErrors errors;
    loadAnimationFile(file.string(), shown(file), haveAtlas ? &atlas : nullptr, clips, definedIn,
                      errors);
    collect(errors, report);
  }

  const AtlasIndex* atlasIndex = haveAtlas ? &atlas : nullptr;
  const std::set<std::string>* soundIndex = haveSounds ? &sounds : nullptr;
  for (const fs::path& file : jsonFiles(root / "scenes")) {
    ContentErrors errors;
    checkSceneFile(registry, file.string(), errors, project, atlasIndex, clips, soundIndex,
                   shown(file));
    collect(errors, report);
  }
  for (const fs::path& file : jsonFiles(root / "scenes" / "templates")) {
    ContentErrors errors;
    checkTemplateFile(registry, file.string(), errors, project, atlasIndex, clips, soundIndex,
                      shown(file));
    collect(errors, report);
  }
  return report;
}

}  // namespace fb
