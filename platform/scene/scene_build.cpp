/*
 * Turns parsed scene and template JSON into world objects by walking the node tree. buildObject
 * creates one object with its components, scripts and children, but hands a node with "use" to
 * buildUse, which builds the template through buildObject again and then lays the using node's
 * keys over the result. The scene and each template instance get their own Scope of ids and roots,
 * so equal ids in two instances don't clash. References are queued with their scope, and finish
 * resolves them once the tree stands. Many errors are reported without stopping the build.
 */
#include "platform/scene/scene_build.h"

#include <cmath>

namespace fb {

namespace {
// A scene that gives no version passes as this one. Another number is reported, but building goes
// on.
constexpr int kSceneVersion = 1;
// Compared with the absolute value, so negative scales pass. The error text in readBasics spells
// the bound out and has to change with it.
constexpr float kMaxScale = 1000;
}  // namespace

SceneBuild::SceneBuild(World& world, const BuildOptions& options, ContentErrors& errors,
                       size_t& objectCount)
    : world_(world), options_(options), errors_(errors), objectCount_(objectCount) {}

// Scopes sit in a deque because queued references keep Scope pointers until finish. Growing a
// deque at its end leaves earlier elements in place, so the reference returned here also stays
// good while nested templates add scopes.
SceneBuild::Scope& SceneBuild::newScope(std::shared_ptr<const TemplateSource> source,
                                        bool templateInstance) {
  Scope& s = scopes_.emplace_back();
  s.source = std::move(source);
  s.templateInstance = templateInstance;
  return s;
}

// Gives an empty list when the document or its "objects" has the wrong form. An entry that fails
// to build is left out, so the result can be shorter than the array.
std::vector<ObjectRef> SceneBuild::buildScene(const std::shared_ptr<const TemplateSource>& scene) {
  const Site site(errors_, scene->displayName);
  const Json& doc = scene->doc;
  if (!expectObject(doc, site)) return {};
  checkKeys(doc, site, {"version", "templates", "animations", "objects"}, "a scene");
  if (const Json* v = member(doc, "version")) {
    int32_t version = 0;
    if (readInt(*v, site / "version", version) && version != kSceneVersion)
      (site / "version")
          .error("unsupported version " + std::to_string(version) + " (expected " +
                 std::to_string(kSceneVersion) + ")");
  }
  // Templates are only counted here. findTemplate looks one up when an object uses it, so an
  // unused template makes no objects.
  if (const Json* t = member(doc, "templates")) {
    if (expectObject(*t, site / "templates") && t->size() > options_.limits.maxArray)
      (site / "templates")
          .error("more than " + std::to_string(options_.limits.maxArray) + " templates");
  }
  Scope& scope = newScope(scene, false);
  const Json* objects = member(doc, "objects");
  if (!objects) {
    (site / "objects").error("missing \"objects\"");
    return {};
  }
  if (!expectArray(*objects, site / "objects", options_.limits.maxArray)) return {};
  for (size_t i = 0; i < objects->size(); ++i) {
    const ObjectRef r = buildObject((*objects)[i], site / "objects" / i, {}, scope, 1, false);
    if (get(r)) scope.roots.push_back(r);
  }
  return scope.roots;
}

// The template's key goes on the use stack before building, so a descendant that uses the same
// template again is caught in buildUse.
ObjectRef SceneBuild::buildInstance(const TemplateRef& where, ObjectRef parent) {
  Scope& scope = newScope(where.source, true);
  useStack_.push_back(where.key());
  const Site site(errors_, where.source->displayName, where.pointer);
  const ObjectRef root = buildObject(*where.node, site, parent, scope, 1, false);
  useStack_.pop_back();
  if (GameObject* o = get(root)) {
    // Filling these after the build is early enough, since paths are first read in finish.
    scope.roots = {root};
    scope.rootName = o->name();
  }
  return root;
}

// depth is 1 for a root and grows by one for each child level and each template used, so the limit
// bounds the recursion through both.
ObjectRef SceneBuild::buildObject(const Json& node, const Site& site, ObjectRef parent,
                                  Scope& scope, int depth, bool inCanvas) {
  if (depth > options_.limits.maxObjectDepth) {
    site.error("objects nested deeper than " + std::to_string(options_.limits.maxObjectDepth) +
               " levels");
    return {};
  }
  if (!expectObject(node, site)) return {};
  // Checked before anything is created. Only the first overrun is reported, or every remaining
  // node would repeat the message.
  if (objectCount_ >= options_.limits.maxObjects) {
    if (!objectLimitReported_)
      site.error("more than " + std::to_string(options_.limits.maxObjects) + " objects");
    objectLimitReported_ = true;
    return {};
  }
  // Comes before checkKeys because a using node has a different key set. It also comes before the
  // count: the template's root is counted when buildUse builds it, so one use is not counted
  // twice.
  if (member(node, "use")) return buildUse(node, site, parent, scope, depth, inCanvas);
  checkKeys(node, site,
            {"name", "id", "tag", "active", "position", "rotation", "scale", "canvas", "sprite",
             "collider", "animator", "animation", "particles", "line", "audio", "button", "text",
             "scripts", "children"},
            "an object");
  // An object with a missing or bad name is reported but still created, so the rest of its node is
  // read and checked too.
  std::string name;
  if (const Json* n = member(node, "name")) {
    readString(*n, site / "name", name);
  } else {
    (site / "name").error("missing \"name\"");
  }
  if (name.find('/') != std::string::npos) {
    (site / "name").error("a name cannot hold \"/\" (paths use it)");
  }
  ++objectCount_;
  const ObjectRef ref = world_.create(name, parent);
  GameObject& o = *get(ref);
  // For an object made from a template this is the place inside the template, since buildUse notes
  // none of its own.
  if (options_.sites) options_.sites->objects[&o] = {site.file(), site.pointer()};
  readBasics(o, node, site, scope);
  bool canvas = false;
  if (const Json* c = member(node, "canvas"); c && readBool(*c, site / "canvas", canvas) && canvas)
    o.add<Canvas>();
  // The flag is inherited and chooses canvas or world units for sprites and colliders. A "canvas":
  // false below a canvas does not clear it.
  inCanvas = inCanvas || canvas;
  readComponents(o, node, site, scope, inCanvas);
  if (const Json* s = member(node, "scripts")) readScripts(o, *s, site / "scripts", scope);
  readChildren(ref, node, site, scope, depth, inCanvas);
  return ref;
}

// An object made from a template: its own keys override the name and transform, and its
// scripts and children are added to the instance's.
ObjectRef SceneBuild::buildUse(const Json& node, const Site& site, ObjectRef parent, Scope& scope,
                               int depth, bool inCanvas) {
  // Component keys such as "sprite" are not in this list: built-in components come from the
  // template alone.
  checkKeys(node, site,
            {"use", "name", "id", "tag", "active", "position", "rotation", "scale", "scripts",
             "children"},
            "an object made from a template");
  const std::optional<TemplateRef> t = findTemplate(scope, *member(node, "use"), site / "use");
  if (!t) return {};
  const std::string key = t->key();
  // The stack holds the templates being built around this node. If A holds a use of B and B holds
  // a use of A, the stack is [A, B] when A turns up again, and it is refused before it can
  // recurse.
  for (const std::string& used : useStack_)
    if (used == key) {
      (site / "use").error("template " + inQuotes(t->name) + " uses itself");
      return {};
    }
  useStack_.push_back(key);
  Scope& inner = newScope(t->source, true);
  const Site innerSite(errors_, t->source->displayName, t->pointer);
  // The inner scope keeps the template's ids private to this instance.
  const ObjectRef ref = buildObject(*t->node, innerSite, parent, inner, depth + 1, inCanvas);
  // Popped before the using node's children are read. They are not part of the template, so they
  // may use it again without forming a cycle.
  useStack_.pop_back();
  GameObject* o = get(ref);
  if (!o) return {};
  inner.roots = {ref};
  inner.rootName = o->name();  // before the using object renames it
  if (const Json* n = member(node, "name")) {
    std::string name;
    if (readString(*n, site / "name", name)) {
      if (name.find('/') != std::string::npos)
        (site / "name").error("a name cannot hold \"/\" (paths use it)");
      o->setName(name);
    }
  }
  // From here the outer scope applies. An "id" on the using node is declared there, even if the
  // template gave the same object an id in its own scope.
  readBasics(*o, node, site, scope);
  if (const Json* s = member(node, "scripts")) readScripts(*o, *s, site / "scripts", scope);
  // The flag passed in cannot tell whether the template's own root made a canvas, so the world is
  // asked as well.
  readChildren(ref, node, site, scope, depth, inCanvas || world_.isUI(*o));
  return ref;
}

// A key left out, or a value that fails to read, leaves the object as it was. That lets buildUse
// run this a second time on a template's root and override just the keys given.
void SceneBuild::readBasics(GameObject& o, const Json& node, const Site& site, Scope& scope) {
  if (const Json* v = member(node, "id")) declareId(scope, *v, site / "id", o.ref());
  if (const Json* v = member(node, "tag")) {
    std::string tag;
    if (readString(*v, site / "tag", tag)) o.setTag(tag);
  }
  if (const Json* v = member(node, "active")) {
    bool active = true;
    if (readBool(*v, site / "active", active)) o.setActive(active);
  }
  if (const Json* v = member(node, "position")) {
    Vec3 p;
    if (readVec3(*v, site / "position", p)) o.setLocalPosition(p);
  }
  if (const Json* v = member(node, "rotation")) {
    float r = 0;
    if (readFloat(*v, site / "rotation", r)) o.setLocalRotation(r);
  }
  // The number 2 gives (2, 2, 1) and the pair [2, 0.5] gives (2, 0.5, 1). Both halves of a pair
  // must fit, or neither is applied.
  if (const Json* v = member(node, "scale")) {
    float s = 1;
    Vec2 s2{1, 1};
    // A scale past this makes sizes no screen shows, and their products overflow.
    const auto fits = [&](float f) {
      if (std::abs(f) <= kMaxScale) return true;
      (site / "scale").error("scale out of range (-1000 to 1000)");
      return false;
    };
    if (v->is_number()) {
      if (readFloat(*v, site / "scale", s) && fits(s)) o.setLocalScale({s, s, 1});
    } else if (v->is_array()) {
      if (readVec2(*v, site / "scale", s2) && fits(s2.x) && fits(s2.y))
        o.setLocalScale({s2.x, s2.y, 1});
    } else {
      (site / "scale").error("expected a number or [sx, sy]");
    }
  }
}

void SceneBuild::readChildren(ObjectRef o, const Json& node, const Site& site, Scope& scope,
                              int depth, bool inCanvas) {
  const Json* children = member(node, "children");
  if (!children || !expectArray(*children, site / "children", options_.limits.maxArray)) return;
  for (size_t i = 0; i < children->size(); ++i)
    buildObject((*children)[i], site / "children" / i, o, scope, depth + 1, inCanvas);
}

// The first declaration of an id in a scope wins; a repeat is reported with the first one's place
// and changes nothing. Ids are stored without the "#" that references carry.
void SceneBuild::declareId(Scope& scope, const Json& value, const Site& site, ObjectRef object) {
  std::string id;
  if (!readString(value, site, id)) return;
  if (id.empty() || id.front() == '#' || id.find('/') != std::string::npos) {
    site.error("expected an id without \"#\" or \"/\" (it is referenced as \"#id\")");
    return;
  }
  if (auto it = scope.idSites.find(id); it != scope.idSites.end()) {
    site.error("id " + inQuotes(id) + " is declared twice (first at " + it->second + ")");
    return;
  }
  scope.idSites[id] = site.pointer();
  scope.ids[id] = object;
}

// A leading "#" means the file's own list, so "#wire" finds the key "wire"; other names go to the
// library. The result shares ownership of the source, which keeps the document that node points
// into alive.
std::optional<TemplateRef> SceneBuild::findTemplate(const Scope& scope, const Json& value,
                                                    const Site& site) {
  std::string name;
  if (!readString(value, site, name)) return std::nullopt;
  TemplateRef t;
  t.name = name;
  if (!name.empty() && name.front() == '#') {
    const std::string local = name.substr(1);
    const Json* templates =
        scope.source->sharedFile ? nullptr : member(scope.source->doc, "templates");
    const Json* node = templates ? member(*templates, local) : nullptr;
    if (!node) {
      site.error("unknown template " + inQuotes(name) + " (not in this file's \"templates\")");
      return std::nullopt;
    }
    t.source = scope.source;
    t.node = node;
    t.pointer = (Site(errors_, scope.source->displayName) / "templates" / local).pointer();
    return t;
  }
  if (!options_.library) {
    site.error("template file " + inQuotes(name) + " cannot be used here (no content folder)");
    return std::nullopt;
  }
  std::string whyNot;
  auto source = options_.library->find(name, errors_, whyNot);
  if (!source) {
    site.error("unknown template " + inQuotes(name) + ": " + whyNot);
    return std::nullopt;
  }
  t.source = source;
  t.node = &source->doc;
  return t;
}

// "#id", or a path from the scene's roots ("Camera Body/Back Cover"). Inside a template a path
// starts at the template's root: with one of its children ("Points/End") or with the root's
// own name as the template gives it ("Wire/Points/End"); children are tried first.
ObjectRef SceneBuild::resolveText(const Scope& scope, const std::string& text) const {
  if (!text.empty() && text.front() == '#') {
    auto it = scope.ids.find(text.substr(1));
    return it == scope.ids.end() ? ObjectRef{} : it->second;
  }
  if (!scope.templateInstance) return walkPath(scope.roots, text, 0);
  const GameObject* root = scope.roots.empty() ? nullptr : get(scope.roots.front());
  if (!root) return {};
  if (const ObjectRef r = walkPath(root->children(), text, 0); get(r)) return r;
  const size_t slash = text.find('/');
  if (std::string_view(text).substr(0, slash) != scope.rootName) return {};
  // With a root named "Wire", the text "Wire/End" has its slash at 4, so the walk starts at 5 with
  // "End". Without a slash the text names the root itself.
  return slash == std::string::npos ? root->ref() : walkPath(root->children(), text, slash + 1);
}

// Follows text[start..] name by name, from the objects in `list`.
ObjectRef SceneBuild::walkPath(const std::vector<ObjectRef>& list, const std::string& text,
                               size_t start) const {
  // Among siblings of the same name the first is taken, and the walk does not go back to try
  // another when a later name is missing.
  const std::vector<ObjectRef>* level = &list;
  const GameObject* current = nullptr;
  while (true) {
    const size_t slash = text.find('/', start);
    const std::string_view part = std::string_view(text).substr(
        start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (const ObjectRef& r : *level) {
      const GameObject* o = get(r);
      if (o && o->name() == part) {
        next = o;
        break;
      }
    }
    if (!next) return {};
    current = next;
    if (slash == std::string::npos) return current->ref();
    level = &current->children();
    start = slash + 1;
  }
}

// Climbs to the topmost parent, so the path is a full one even for an object inside a template.
std::string SceneBuild::pathOf(const GameObject& o) const {
  std::string path = o.name();
  for (const GameObject* p = get(o.parent()); p; p = get(p->parent()))
    path = p->name() + "/" + path;
  return path;
}

// All references are resolved before the first method check, because a button's pending method
// points at the target field that this loop fills.
void SceneBuild::finish() {
  for (PendingRef& r : refs_) {
    const ObjectRef target = resolveText(*r.scope, r.text);
    GameObject* o = get(target);
    if (!o) {
      const bool isId = !r.text.empty() && r.text.front() == '#';
      r.site.error(isId ? "no object with id " + inQuotes(r.text)
                        : "no object at path " + inQuotes(r.text));
      continue;
    }
    // Stored before the component is looked for, so the object stays set even if that lookup
    // fails.
    if (r.object) *r.object = target;
    if (r.pick) {
      Component* c = r.pick(*o);
      if (!c) {
        r.site.error("object " + inQuotes(r.text) + " has no " + std::string(r.typeName));
        continue;
      }
      if (r.component) *r.component = c->id();
    }
  }
  refs_.clear();
  for (const PendingMethod& m : methods_)
    if (const GameObject* o = get(*m.target)) checkMethodsOf(*o, m);
  methods_.clear();
}

}  // namespace fb
