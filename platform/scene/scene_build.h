#pragma once
// Builds objects from scene JSON into a world: objects first, then components and fields, then
// references (so forward references work) and the method names that buttons and clip events
// call. Nothing becomes live here: the caller activates the roots, or throws them away.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/content_index.h"
#include "platform/scene/json_values.h"
#include "platform/scene/scene_sites.h"
#include "platform/scene/script_registry.h"
#include "platform/scene/templates.h"
#include "platform/world.h"

namespace fb {

struct BuildOptions {
  const ScriptRegistry* registry = nullptr;
  ContentIndex index;
  std::shared_ptr<TemplateLibrary> library;  // null: shared template files are not available
  ContentLimits limits;
  SceneSites* sites = nullptr;  // when set, every built object and script notes its place
};

class SceneBuild {
 public:
  // objectCount is shared by every build that belongs to one load, so templates that use
  // templates cannot multiply past the object limit.
  SceneBuild(World& world, const BuildOptions& options, ContentErrors& errors, size_t& objectCount);

  // A whole scene file: { "version", "templates", "objects" }. Returns its root objects.
  std::vector<ObjectRef> buildScene(const std::shared_ptr<const TemplateSource>& scene);
  // One instance of a template, under parent.
  ObjectRef buildInstance(const TemplateRef& where, ObjectRef parent);
  // Resolves the references and checks the method names. Call once, after building.
  void finish();

  // Shared template files that prefab fields named (to be checked on their own).
  const std::vector<TemplateRef>& prefabFiles() const { return prefabFiles_; }

 private:
  struct Scope {
    std::shared_ptr<const TemplateSource> source;
    bool templateInstance = false;
    std::vector<ObjectRef> roots;  // the scene's roots, or the instance's root
    std::string rootName;          // a template's root as the template names it
    std::unordered_map<std::string, ObjectRef> ids;
    std::unordered_map<std::string, std::string> idSites;
  };
  struct PendingRef {
    PendingRef(Scope* s, Site where, std::string t)
        : scope(s), site(std::move(where)), text(std::move(t)) {}
    Scope* scope;
    Site site;
    std::string text;
    ObjectRef* object = nullptr;
    SlotId* component = nullptr;
    Component* (*pick)(GameObject&) = nullptr;
    std::string_view typeName;
  };
  struct PendingMethod {
    Site site;
    const ObjectRef* target;  // the object whose scripts must have it (after resolution)
    std::string method;
    std::optional<MethodArg> argument;  // unknown: any form will do
  };
  struct ReflectedField;
  class FieldCollector;
  enum class ValueState { Set, Empty, Invalid };

  // Objects (scene_build.cpp).
  ObjectRef buildObject(const Json& node, const Site& site, ObjectRef parent, Scope& scope,
                        int depth, bool inCanvas);
  ObjectRef buildUse(const Json& node, const Site& site, ObjectRef parent, Scope& scope, int depth,
                     bool inCanvas);
  void readBasics(GameObject& o, const Json& node, const Site& site, Scope& scope);
  void readChildren(ObjectRef o, const Json& node, const Site& site, Scope& scope, int depth,
                    bool inCanvas);
  void declareId(Scope& scope, const Json& value, const Site& site, ObjectRef object);
  std::optional<TemplateRef> findTemplate(const Scope& scope, const Json& value, const Site& site);
  Scope& newScope(std::shared_ptr<const TemplateSource> source, bool templateInstance);
  ObjectRef resolveText(const Scope& scope, const std::string& text) const;
  ObjectRef walkPath(const std::vector<ObjectRef>& list, const std::string& text,
                     size_t start) const;
  std::string pathOf(const GameObject& o) const;
  GameObject* get(ObjectRef r) const { return world_.resolve(r.id()); }

  // Built-in components (scene_components.cpp).
  void readComponents(GameObject& o, const Json& node, const Site& site, Scope& scope,
                      bool inCanvas);
  void readSprite(GameObject& o, const Json& v, const Site& site, bool inCanvas);
  void readCollider(GameObject& o, const Json& v, const Site& site, bool inCanvas);
  void readClipUser(GameObject& o, const Json& v, const Site& site, bool looping);
  void readParticles(GameObject& o, const Json& v, const Site& site);
  void readLine(GameObject& o, const Json& v, const Site& site);
  void readAudio(GameObject& o, const Json& v, const Site& site);
  void readButton(GameObject& o, const Json& v, const Site& site, Scope& scope);
  void readText(GameObject& o, const Json& v, const Site& site);
  bool checkImage(const std::string& id, const Site& site);
  bool checkLayer(const std::string& layer, const Site& site);
  bool checkAudio(const std::string& id, const Site& site);
  const AnimationClip* checkClip(const std::string& id, const Site& site);

  // Scripts and their fields (scene_fields.cpp).
  void readScripts(GameObject& o, const Json& list, const Site& site, Scope& scope);
  void writeFields(std::vector<ReflectedField>& fields, const Json& values, const Site& site,
                   Scope& scope, const std::string& owner,
                   std::initializer_list<std::string_view> skip);
  ValueState writeField(ReflectedField& field, const Json& value, const Site& site, Scope& scope);
  // A path or "#id", resolved in finish(); null or "" leaves it empty.
  ValueState reference(Scope& scope, const Json& value, const Site& site, ObjectRef* out);
  void checkMethodsOf(const GameObject& o, const PendingMethod& m);

  World& world_;
  BuildOptions options_;
  ContentErrors& errors_;
  size_t& objectCount_;
  bool objectLimitReported_ = false;
  std::deque<Scope> scopes_;
  std::vector<PendingRef> refs_;
  std::vector<PendingMethod> methods_;
  std::deque<ObjectRef> selfRefs_;  // targets of clip-event checks (stable addresses)
  std::vector<std::string> useStack_;
  std::vector<TemplateRef> prefabFiles_;
};

}  // namespace fb
