/*
 * Runs the content checks in order of dependence and gathers their messages in one report. The
 * project settings, atlas index, sound ids and animation clips are read first, because the scene
 * and template checks take them as input. Each JSON file gets its own ContentErrors, which
 * collect() merges into the report without repeats. Warnings and sound registries build up in one
 * LevelCheckOutput across the scenes, so the names the code plays are compared only after the last
 * scene has been built.
 */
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
  // The error_code overloads do not throw: a folder that does not exist gives an empty list, so a
  // project without clips or templates passes.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") out.push_back(it->path());
  // Directory order is unspecified; sorting keeps the messages in the same order from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Sound ids: every .wav, .ogg and description (.txt, the music) under the folder, by path
// without the extension.
std::set<std::string> soundIds(const fs::path& dir) {
  std::set<std::string> ids;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (!it->is_regular_file(ec) ||
        (p.extension() != ".wav" && p.extension() != ".ogg" && p.extension() != ".txt")) {
      continue;
    }
    fs::path id = fs::relative(p, dir, ec);
    // "music/theme.ogg" becomes the id "music/theme", with forward slashes on every platform. A
    // .wav and an .ogg of the same name fall together as one id in the set.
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
  // Counts the file even when it had errors or could not be read. The atlas index counts as a file
  // too.
  ++report.filesChecked;
}
// Every sound the code plays must be in a scene's sound registry; a name the scan could not
// read (not one string literal) cannot be checked, and says so.
void checkPlayedSounds(const std::vector<PlayedSound>& played, const LevelCheckOutput& found,
                       CheckReport& report) {
  std::set<std::string> names;
  std::string places;
  // The registries of all scenes are merged, so a name passes when any one scene registers it,
  // whichever scene's code plays it.
  for (const SoundRegistryFound& r : found.soundRegistries) {
    names.insert(r.names.begin(), r.names.end());
    places += (places.empty() ? "" : ", ") + r.place;
  }
  for (const PlayedSound& s : played) {
    if (!s.literal) {
      report.errors.push_back(s.where + ": plays the sound named by " + s.name +
                              ", which is not a string literal: the checker cannot see it");
    } else if (found.soundRegistries.empty()) {
      report.errors.push_back(s.where + ": plays \"" + s.name +
                              "\", but no scene has a sound registry (a script's \"sounds\")");
    } else if (!names.count(s.name)) {
      report.errors.push_back(s.where + ": plays \"" + s.name + "\", which the sound registry (" +
                              places + ") lacks");
    }
  }
}
}  // namespace

CheckReport checkContent(const ScriptRegistry& registry, const CheckOptions& options) {
  CheckReport report;
  for (const std::string& e : registry.errors()) report.errors.push_back("scripts: " + e);
  const fs::path root(options.contentDir);
  // Messages name files as the content folder's own name plus the path inside it.
  std::string folder = root.lexically_normal().filename().string();
  // With a trailing slash the last path component is empty: "game/content/" has the filename "",
  // and its parent path "game/content" then gives "content".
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
    // When the file could not be parsed, project keeps its defaults and the remaining checks still
    // run.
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
    // The run goes on with an empty id set after this error; the set is still handed to the scene
    // checks, since a folder was asked for.
    if (!fs::is_directory(options.soundsDir, ec))
      report.errors.push_back(options.soundsDir + ": no such folder of built sounds");
    sounds = soundIds(options.soundsDir);
  }

  AnimationIndex clips;
  // Lives outside the loop, like clips, so both carry over from one clip file to the next.
  std::unordered_map<std::string, std::string> definedIn;
  for (const fs::path& file : jsonFiles(root / "anim")) {
    ContentErrors errors;
    loadAnimationFile(file.string(), shown(file), haveAtlas ? &atlas : nullptr, clips, definedIn,
                      errors);
    collect(errors, report);
  }

  // Null means the input was not given, which differs from given but empty.
  const AtlasIndex* atlasIndex = haveAtlas ? &atlas : nullptr;
  const std::set<std::string>* soundIndex = haveSounds ? &sounds : nullptr;
  LevelCheckOutput levelOutput;
  const std::vector<LevelRules>* levels = options.levels ? &*options.levels : nullptr;
  // Takes the files from the folder, not from project.scenes, so a scene the project does not list
  // is checked as well. The templates subfolder is not entered here; it has its own loop below.
  for (const fs::path& file : jsonFiles(root / "scenes")) {
    ContentErrors errors;
    const std::string stem = file.stem().string();
    checkSceneFile(registry, file.string(), errors, project, atlasIndex, clips, soundIndex,
                   shown(file), [&](World& scratch, const SceneSites& sites) {
                     checkLevelScene(scratch, sites, stem, levels, levelOutput);
                   });
    // Level errors join the scene's own, so collect() drops repeats among them too. The list must
    // then be emptied, or the next scene would report them again; warnings and registries stay to
    // build up.
    for (std::string& m : levelOutput.errors) errors.add(std::move(m));
    levelOutput.errors.clear();
    collect(errors, report);
  }
  for (std::string& w : levelOutput.warnings)
    if (std::find(report.warnings.begin(), report.warnings.end(), w) == report.warnings.end())
      report.warnings.push_back(std::move(w));
  if (options.playedSounds) checkPlayedSounds(*options.playedSounds, levelOutput, report);
  // Templates are also checked on their own, so one that no scene uses is still covered. The level
  // rules are not run here.
  for (const fs::path& file : jsonFiles(root / "scenes" / "templates")) {
    ContentErrors errors;
    checkTemplateFile(registry, file.string(), errors, project, atlasIndex, clips, soundIndex,
                      shown(file));
    collect(errors, report);
  }
  return report;
}

}  // namespace fb
