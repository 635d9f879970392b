#pragma once
// Loading content into a world: the project (scene build index, draw layers, atlas index,
// animation clips), the scene and prefab builders that World uses, and checks of single files
// for the content checker. Every error names the file, the JSON pointer and what was expected.
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/content_errors.h"
#include "platform/scene/content_index.h"
#include "platform/scene/scene_sites.h"
#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb {

// Reads <contentDir>/project.json into world.project(), the atlas index atlas.json into
// world.atlas() (a missing atlas index is only a warning: tests without art still load) and
// every clip file anim/*.json into world.animations(). False when anything was wrong.
bool loadProject(World& world, const std::string& contentDir, ContentErrors& errors);

// Lets world.loadScene(N) build <contentDir>/<project().scenes[N]>, and world.instantiate build
// prefabs. Errors go to the world's log as warnings; a scene with errors is not built. The
// registry must outlive the world.
void installSceneLoader(World& world, const ScriptRegistry& registry, std::string contentDir);

// Builds one scene file into the world and activates it (awake / onEnable in scene order).
// Shared templates come from the "templates" folder next to the file. Also installs the prefab
// builder. On any error nothing of the scene is kept and false is returned.
bool buildSceneFile(World& world, const ScriptRegistry& registry, const std::string& path,
                    const std::string& displayName, ContentErrors& errors);

// The same for a scene given as JSON (tests and fixtures). Shared templates are read from
// templatesDir when one is given.
bool buildSceneJson(World& world, const ScriptRegistry& registry, const nlohmann::json& scene,
                    const std::string& displayName, ContentErrors& errors,
                    const std::string& templatesDir = {});

// Validates a scene file against the given content (a null atlas or null audio ids are not
// checked) without keeping anything: it is built into a scratch world and no script runs.
// When the scene built without errors, `inspect` may look at the scratch world (fields set,
// nothing awake) before it is thrown away, with the place of every object and script.
using SceneInspector = std::function<void(World& scratch, const SceneSites& sites)>;
bool checkSceneFile(const ScriptRegistry& registry, const std::string& path, ContentErrors& errors,
                    const ProjectConfig& project, const AtlasIndex* atlas,
                    const AnimationIndex& animations, const std::set<std::string>* audioIds,
                    const std::string& displayName = {}, const SceneInspector& inspect = {});

// Validates a shared template file (content/scenes/templates/<name>.json) the same way.
bool checkTemplateFile(const ScriptRegistry& registry, const std::string& path,
                       ContentErrors& errors, const ProjectConfig& project, const AtlasIndex* atlas,
                       const AnimationIndex& animations, const std::set<std::string>* audioIds,
                       const std::string& displayName = {});

// Reads one clip file into `clips`; ids already in `definedIn` are reported as defined twice.
bool loadAnimationFile(const std::string& path, const std::string& displayName,
                       const AtlasIndex* atlas, AnimationIndex& clips,
                       std::unordered_map<std::string, std::string>& definedIn,
                       ContentErrors& errors);

// Builds a prefab (World::instantiate uses it through installSceneLoader) and activates it.
ObjectRef instantiatePrefab(World& world, const Prefab& prefab, ObjectRef parent);

}  // namespace fb
