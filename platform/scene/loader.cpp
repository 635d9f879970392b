/*
 * Builds scenes, templates and prefabs from JSON into a world. A document becomes a shared
 * TemplateSource, optionsFor gathers what the build looks things up in, and buildParsedScene runs
 * the build and then either destroys the new roots or activates them. The checkers take the same
 * path with a scratch world and no activation, while instantiatePrefab builds one template later
 * from the data its prefab kept. Objects are made inside a World::BuildScope, and activation waits
 * until that scope has closed.
 */
#include "platform/scene/loader.h"

#include <filesystem>
#include <map>

#include "platform/scene/animation_reader.h"
#include "platform/scene/json_input.h"
#include "platform/scene/scene_build.h"

namespace fb {

namespace {

// For "content/scenes/a.json" this gives "content/scenes/templates". It serves both real paths and
// the names shown in messages, hence the forward slashes of generic_string.
std::string templatesNextTo(const std::string& file) {
  const std::filesystem::path dir = std::filesystem::path(file).parent_path();
  return (dir / "templates").generic_string();
}

// The index only points at the atlas, clips, layers and audio ids, so the caller's objects must
// outlive it. Without audio ids hasAudio stays unset.
ContentIndex indexFor(const ProjectConfig& project, const AtlasIndex* atlas,
                      const AnimationIndex& animations, const std::set<std::string>* audioIds) {
  ContentIndex index;
  index.atlas = atlas;
  index.animations = &animations;
  if (audioIds)
    index.hasAudio = [audioIds](const std::string& id) { return audioIds->count(id) != 0; };
  index.layers = &project.layers;
  return index;
}

// JSON built in memory has not been through the file reader's nesting bound.
bool nestingWithin(const Json& root, int maxDepth) {
  // An explicit stack keeps a very deep document from exhausting the call stack. The root counts
  // as level 1 and plain values do not count: [[1]] passes with maxDepth 2 and fails with 1.
  std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
  while (!stack.empty()) {
    // Copied, not referenced, since pop_back destroys the entry.
    const auto [v, depth] = stack.back();
    stack.pop_back();
    if (!v->is_structured()) continue;
    if (depth > maxDepth) return false;
    for (const Json& child : *v) stack.emplace_back(&child, depth + 1);
  }
  return true;
}

// Every template of the scene file and every shared template its prefab fields name, each
// built on its own into a scratch world (so templates nothing uses yet are checked too).
void checkTemplatesApart(const BuildOptions& options, const std::vector<TemplateRef>& templates,
                         ContentErrors& errors, size_t& objectCount) {
  if (templates.empty()) return;
  World scratch;
  World::BuildScope building(scratch);
  BuildOptions apart = options;
  apart.sites = nullptr;  // these objects are thrown away at once
  SceneBuild build(scratch, apart, errors, objectCount);
  std::set<std::string> done;
  for (const TemplateRef& t : templates)
    if (done.insert(t.key()).second) build.buildInstance(t, {});
  build.finish();
}

// A "templates" value that is not an object gives an empty list without a report. Each ref points
// into scene->doc and shares ownership of the scene, so the node stays valid as long as the ref
// does. A template "coin" is named "#coin".
std::vector<TemplateRef> ownTemplates(const std::shared_ptr<const TemplateSource>& scene) {
  std::vector<TemplateRef> out;
  const Json* templates = member(scene->doc, "templates");
  if (!templates || !templates->is_object()) return out;
  ContentErrors unused;
  for (auto it = templates->begin(); it != templates->end(); ++it) {
    TemplateRef t;
    t.source = scene;
    t.node = &it.value();
    t.pointer = (Site(unused, scene->displayName) / "templates" / it.key()).pointer();
    t.name = "#" + it.key();
    out.push_back(std::move(t));
  }
  return out;
}

// A scene's own clips ("animations"), on top of the shared ones. With clashesAreErrors (the
// checker, which knows exactly which clips are shared) a scene clip may not reuse a shared id.
AnimationIndex sceneClips(const std::shared_ptr<const TemplateSource>& scene,
                          const BuildOptions& options, bool clashesAreErrors,
                          ContentErrors& errors) {
  AnimationIndex own;
  const Json* list = member(scene->doc, "animations");
  if (!list) return own;
  // Filled only for the checker. In a playing world the index can already hold this scene's clips
  // from an earlier load, because buildParsedScene adds them to the world's, so a reload would
  // clash with itself.
  std::unordered_map<std::string, std::string> definedIn;
  if (clashesAreErrors && options.index.animations)
    for (const auto& [id, clip] : *options.index.animations) definedIn[id] = "a shared clip file";
  readClips(*list, Site(errors, scene->displayName) / "animations", options.limits, options.index,
            own, definedIn);
  return own;
}

// Builds a parsed scene into `world`. With errors nothing is kept. Otherwise, when the scene
// is meant to play (activate), its own clips join the world's and its roots are activated.
bool buildParsedScene(World& world, BuildOptions options,
                      const std::shared_ptr<const TemplateSource>& scene, ContentErrors& errors,
                      bool activate) {
  // A separate list makes local.empty() speak for this scene alone, even when the caller's list
  // already holds messages from other files.
  ContentErrors local;
  local.limit = errors.limit;
  const AnimationIndex own = sceneClips(scene, options, !activate, local);
  // options.index.animations may point here until the last template check, so this has to live for
  // the whole function. The caller's options are a separate copy and keep their own pointer.
  AnimationIndex allClips;
  if (!own.empty()) {
    if (options.index.animations) allClips = *options.index.animations;
    // Overwrites on purpose: a scene clip wins over a shared one with the same id.
    for (const auto& [id, clip] : own) allClips[id] = clip;
    options.index.animations = &allClips;
  }
  size_t objectCount = 0;
  checkTemplatesApart(options, ownTemplates(scene), local, objectCount);
  std::vector<ObjectRef> roots;
  std::vector<TemplateRef> prefabFiles;
  {
    // The scope must end before the roots are destroyed or activated below, which is why roots and
    // prefabFiles are declared outside it.
    World::BuildScope building(world);
    SceneBuild build(world, options, local, objectCount);
    roots = build.buildScene(scene);
    build.finish();
    prefabFiles = build.prefabFiles();
  }
  // This check can only follow the build, which is what finds the template files named by prefab
  // fields.
  checkTemplatesApart(options, prefabFiles, local, objectCount);
  for (std::string& m : local.messages) errors.add(std::move(m));
  errors.capped = errors.capped || local.capped;
  // Any message counts, including one from a template that the scene never places.
  if (!local.empty()) {
    for (const ObjectRef& r : roots) world.destroy(r);
    return false;
  }
  if (activate) {
    // Clips go in before activation because awake and onEnable run there and may already want to
    // play them.
    for (const auto& [id, clip] : own) world.animations()[id] = clip;
    for (const ObjectRef& r : roots) world.activateNew(r);
  }
  return true;
}

// Null means the document could not be loaded; loadContentJson has then reported why, so callers
// just return. An empty displayName falls back to the path.
std::shared_ptr<const TemplateSource> readSource(const std::string& path,
                                                 const std::string& displayName,
                                                 ContentErrors& errors, bool sharedFile) {
  auto source = std::make_shared<TemplateSource>();
  source->displayName = displayName.empty() ? path : displayName;
  source->sharedFile = sharedFile;
  source->doc = loadContentJson(path, Site(errors, source->displayName), ContentLimits{});
  if (source->doc.is_discarded()) return nullptr;
  return source;
}

BuildOptions optionsFor(const ScriptRegistry& registry, ContentIndex index,
                        const std::string& templatesDir, const std::string& displayName) {
  BuildOptions options;
  options.registry = &registry;
  options.index = std::move(index);
  // With an empty templatesDir no library is made. installSceneLoader and checkTemplateFile use
  // that to set their own.
  if (!templatesDir.empty())
    options.library = std::make_shared<TemplateLibrary>(templatesDir, templatesNextTo(displayName),
                                                        options.limits);
  return options;
}

}  // namespace

ObjectRef instantiatePrefab(World& world, const Prefab& prefab, ObjectRef parent) {
  const PrefabData* data = prefab.data.get();
  if (!data || !data->registry || !data->where.node) {
    world.log().warn("instantiate: no template \"" + prefab.name + "\"");
    return {};
  }
  BuildOptions options;
  options.registry = data->registry;
  // Taken from the world at this moment, so the clips that a scene added when it was activated are
  // found too.
  options.index = indexOf(world);
  options.library = data->library;
  options.limits = data->limits;
  ContentErrors errors;
  size_t objectCount = 0;
  ObjectRef root;
  {
    World::BuildScope building(world);
    SceneBuild build(world, options, errors, objectCount);
    root = build.buildInstance(data->where, parent);
    build.finish();
  }
  // The template was checked with its scene; anything found now is logged, and the instance
  // is still made so the game goes on.
  for (const std::string& m : errors.messages) world.log().warn(m);
  world.activateNew(root);
  return root;
}

bool buildSceneFile(World& world, const ScriptRegistry& registry, const std::string& path,
                    const std::string& displayName, ContentErrors& errors) {
  // Set before the build, since activation at its end runs awake, where a script may already
  // instantiate a prefab.
  world.setPrefabBuilder(instantiatePrefab);
  const auto source = readSource(path, displayName, errors, false);
  if (!source) return false;
  const BuildOptions options =
      optionsFor(registry, indexOf(world), templatesNextTo(path), source->displayName);
  return buildParsedScene(world, options, source, errors, true);
}

bool buildSceneJson(World& world, const ScriptRegistry& registry, const nlohmann::json& scene,
                    const std::string& displayName, ContentErrors& errors,
                    const std::string& templatesDir) {
  world.setPrefabBuilder(instantiatePrefab);
  const ContentLimits limits;
  // Has to come before the copy into source->doc below, because copying JSON recurses through its
  // levels.
  if (!nestingWithin(scene, limits.maxJsonDepth)) {
    errors.add(displayName + ": nested deeper than " + std::to_string(limits.maxJsonDepth) +
               " levels");
    return false;
  }
  auto source = std::make_shared<TemplateSource>();
  source->displayName = displayName;
  // A copy, so that template refs kept by prefabs do not depend on the caller's JSON.
  source->doc = scene;
  const BuildOptions options = optionsFor(registry, indexOf(world), templatesDir, displayName);
  return buildParsedScene(world, options, source, errors, true);
}

bool checkSceneFile(const ScriptRegistry& registry, const std::string& path, ContentErrors& errors,
                    const ProjectConfig& project, const AtlasIndex* atlas,
                    const AnimationIndex& animations, const std::set<std::string>* audioIds,
                    const std::string& displayName, const SceneInspector& inspect) {
  // The caller may collect errors of many files in one list; comparing with this count limits the
  // result to this file.
  const size_t before = errors.messages.size();
  const auto source = readSource(path, displayName, errors, false);
  if (!source) return false;
  World scratch;
  scratch.project() = project;
  BuildOptions options = optionsFor(registry, indexFor(project, atlas, animations, audioIds),
                                    templatesNextTo(path), source->displayName);
  SceneSites sites;
  if (inspect) options.sites = &sites;
  const bool built =
      buildParsedScene(scratch, options, source, errors, false) && errors.messages.size() == before;
  if (built && inspect) inspect(scratch, sites);
  return built;
}

bool checkTemplateFile(const ScriptRegistry& registry, const std::string& path,
                       ContentErrors& errors, const ProjectConfig& project, const AtlasIndex* atlas,
                       const AnimationIndex& animations, const std::set<std::string>* audioIds,
                       const std::string& displayName) {
  const size_t before = errors.messages.size();
  const auto source = readSource(path, displayName, errors, true);
  if (!source) return false;
  // Templates that this one uses sit in the same folder.
  const std::string dir = std::filesystem::path(path).parent_path().generic_string();
  // The empty folder argument stops optionsFor from making a library: for a file already in
  // "scenes/templates" it would look in "scenes/templates/templates".
  BuildOptions options =
      optionsFor(registry, indexFor(project, atlas, animations, audioIds), {}, source->displayName);
  options.library = std::make_shared<TemplateLibrary>(
      dir, std::filesystem::path(source->displayName).parent_path().generic_string(),
      options.limits);
  TemplateRef t;
  t.source = source;
  // The whole document is the template here, unlike in a scene file, where templates are members
  // of "templates".
  t.node = &source->doc;
  t.name = std::filesystem::path(path).stem().string();
  size_t objectCount = 0;
  checkTemplatesApart(options, {t}, errors, objectCount);
  return errors.messages.size() == before;
}

void installSceneLoader(World& world, const ScriptRegistry& registry, std::string contentDir) {
  // Shared template files are read once per folder and kept for later loads and prefabs.
  auto libraries = std::make_shared<std::map<std::string, std::shared_ptr<TemplateLibrary>>>();
  // The registry is captured by reference, the folder by value. The map of libraries is shared, so
  // it lives on in the builder after this function returns.
  world.setSceneBuilder([&registry, contentDir, libraries](World& w, int index) {
    const auto& scenes = w.project().scenes;
    // A null entry in project.json is stored as an empty path and ends up here, as does an index
    // outside the list.
    if (index < 0 || static_cast<size_t>(index) >= scenes.size() ||
        scenes[static_cast<size_t>(index)].empty()) {
      w.log().warn("scene " + std::to_string(index) + " has no scene file");
      return false;
    }
    const std::string& file = scenes[static_cast<size_t>(index)];
    const std::string path = contentDir + "/" + file;
    const std::string displayName = "content/" + file;
    ContentErrors errors;
    const auto source = readSource(path, displayName, errors, false);
    bool ok = false;
    if (source) {
      BuildOptions options = optionsFor(registry, indexOf(w), {}, displayName);
      const std::string dir = templatesNextTo(path);
      // operator[] adds a null entry on the first visit to a folder. As library is a reference,
      // the assignment below fills that entry in the map.
      auto& library = (*libraries)[dir];
      if (!library)
        library =
            std::make_shared<TemplateLibrary>(dir, templatesNextTo(displayName), options.limits);
      options.library = library;
      ok = buildParsedScene(w, options, source, errors, true);
    }
    for (const std::string& m : errors.messages) w.log().warn(m);
    return ok;
  });
  world.setPrefabBuilder(instantiatePrefab);
}

}  // namespace fb
