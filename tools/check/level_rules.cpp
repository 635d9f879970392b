/*
 * Checks that a built scene's items and drop targets fit together, without knowing any script
 * class: roles are found by the names and types of reflected fields. SceneRules::gather() walks
 * the world once and fills the lists of targets, items and groups, which the group, target, kind,
 * collider and working checks then compare. The passes for texts, sound registries and hit areas
 * walk the world again and need no lists. Findings are appended to the caller's LevelCheckOutput,
 * each placed by the SceneSites entry of its script or object where there is one.
 */
#include "tools/check/level_rules.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/object.h"

namespace fb {
namespace {

using FieldFn = std::function<void(std::string_view name, const FieldRef& field)>;

// A Reflect that only looks at the fields.
class FieldVisitor : public Reflect {
 public:
  explicit FieldVisitor(const FieldFn& fn) : fn_(fn) {}

 protected:
  // The flags are ignored, so a field is passed on whatever its flags say.
  void onField(std::string_view name, FieldRef field, FieldFlags) override { fn_(name, field); }

 private:
  // Held by reference, so the callable must outlive the visitor. A lambda given straight to the
  // constructor would become a temporary std::function that is gone by the time the visitor is
  // used; keep a named FieldFn instead.
  const FieldFn& fn_;
};

void forEachField(Behaviour& script, const FieldFn& fn) {
  FieldVisitor visitor(fn);
  script.reflect(visitor);
}

// Skips components already marked destroyed, which the object may still list. The pointers are
// borrowed from the object.
std::vector<Behaviour*> scriptsOf(const GameObject& o) {
  std::vector<Behaviour*> out;
  for (const auto& c : o.components())
    if (Behaviour* b = c->asBehaviour(); b && !b->destroyed()) out.push_back(b);
  return out;
}

// The member name of the script's first enum field of that type, with the field's name.
struct EnumSeen {
  std::string field, member;
};
std::optional<EnumSeen> enumOf(Behaviour& script, std::string_view typeName) {
  std::optional<EnumSeen> out;
  // The walk cannot be stopped early, so once a match is stored the later fields are passed over.
  forEachField(script, [&](std::string_view name, const FieldRef& f) {
    const auto* e = std::get_if<EnumField>(&f);
    if (out || !e || e->typeName != typeName) return;
    const int32_t v = e->get(e->object);
    // A value outside the names is shown as its number: with two names, 1 gives the second name
    // and 5 gives "5". The range test also keeps a negative value from being used as an index.
    std::string member = v >= 0 && static_cast<size_t>(v) < e->names.size()
                             ? std::string(e->names[static_cast<size_t>(v)])
                             : std::to_string(v);
    out = EnumSeen{std::string(name), std::move(member)};
  });
  return out;
}

// Returns a pointer into the live script, or null when no field has both this name and exactly
// this type. A `requiredNoOfTask` that is not an int32_t therefore does not make its script a drop
// target.
template <class T>
T* fieldNamed(Behaviour& script, std::string_view wanted) {
  T* out = nullptr;
  forEachField(script, [&](std::string_view name, const FieldRef& f) {
    if (!out && name == wanted)
      if (T* const* p = std::get_if<T*>(&f)) out = *p;
  });
  return out;
}

std::string pathOf(const GameObject& o) {
  std::string path = o.name();
  // Puts each parent in front while climbing, so an object Lens under Tray under Root reads
  // "Root/Tray/Lens", quotes included.
  for (const GameObject* p = o.parent().get(); p; p = p->parent().get())
    path = p->name() + "/" + path;
  return '"' + path + '"';
}

// One entry per script, not per object: an object with two such scripts is listed twice, perhaps
// with different kinds.
struct Target {
  Behaviour* script;
  GameObject* object;
  int32_t required;
  std::string kind;  // empty: no ItemType field
};

struct Item {
  Behaviour* script;
  GameObject* object;
  EnumSeen kind;
  // Unset when the script has no ItemWorking field; checkWorkings() then passes over the item.
  std::optional<EnumSeen> working;
};

// A list field of some script, by the objects it holds.
struct Group {
  // Points into the SceneSites; null when the script has no entry there.
  const ContentPlace* owner;
  std::string field;
  std::vector<ObjectRef> members;
};

// Keeps references to the world, the sites and the output, and raw pointers to scripts and
// objects. The scene must stay alive and unchanged from gather() until the last check.
class SceneRules {
 public:
  SceneRules(World& w, const SceneSites& sites, LevelCheckOutput& out)
      : world_(w), sites_(sites), out_(out) {}

  void gather() {
    world_.forEachObject([&](GameObject& o) {
      for (Behaviour* b : scriptsOf(o)) {
        // The target and item tests are independent, so one script can be entered as both.
        if (const int32_t* required = fieldNamed<int32_t>(*b, "requiredNoOfTask")) {
          const std::optional<EnumSeen> kind = enumOf(*b, "ItemType");
          targets_.push_back({b, &o, *required, kind ? kind->member : std::string()});
        }
        // An enum of kind alone does not make an item: without pointer handling the script may be
        // a target or something else.
        if (b->handlesPointer()) {
          if (std::optional<EnumSeen> kind = enumOf(*b, "ItemType"))
            items_.push_back({b, &o, *kind, enumOf(*b, "ItemWorking")});
        }
        // Done for every script, since the list that groups the targets may belong to a script
        // that is neither target nor item.
        gatherLists(*b);
      }
    });
  }

  // Compares each target's required count with the length of a list that holds it. Any list may
  // supply the match: a target that requires 3 and sits in lists of 2 and 3 passes, while in lists
  // of 2 and 4 it fails, and the message names the list gathered first.
  void checkGroups() {
    for (const Target& t : targets_) {
      std::vector<const Group*> holding;
      for (const Group& g : groups_)
        if (std::any_of(g.members.begin(), g.members.end(),
                        [&](const ObjectRef& m) { return m.get() == t.object; }))
          holding.push_back(&g);
      if (holding.empty()) {
        // A target in no list forms a group of one, so 1 is the only count that can be met.
        if (t.required != 1)
          error(t.script, "requiredNoOfTask",
                "is " + std::to_string(t.required) +
                    ", but no list holds this target, so its group is itself alone (1 member)");
        continue;
      }
      const bool matches = std::any_of(holding.begin(), holding.end(), [&](const Group* g) {
        return static_cast<int32_t>(g->members.size()) == t.required;
      });
      if (matches) continue;
      const Group& g = *holding.front();
      error(t.script, "requiredNoOfTask",
            "is " + std::to_string(t.required) + ", but its group, the list at " +
                listPlace(g, t.script) + ", has " + std::to_string(g.members.size()) + " members");
    }
  }

  void checkOwnTargets() {
    for (const Item& item : items_) {
      ObjectRef* own = fieldNamed<ObjectRef>(*item.script, "myMainObj");
      GameObject* t = own ? own->get() : nullptr;
      // An item without its own target is no error here; checkKindsHaveTargets() still demands a
      // target of its kind.
      if (!t) continue;
      std::vector<const Target*> found;
      for (const Target& target : targets_)
        if (target.object == t) found.push_back(&target);
      if (found.empty()) {
        // The object may carry several target scripts, and one of the item's kind is enough.
        error(item.script, "myMainObj", pathOf(*t) + " is no drop target");
      } else if (std::none_of(found.begin(), found.end(),
                              [&](const Target* x) { return x->kind == item.kind.member; })) {
        error(item.script, "myMainObj",
              pathOf(*t) + " is a drop target of kind " + found.front()->kind + ", not " +
                  item.kind.member);
      }
    }
  }

  // Kinds are compared by member name. One target can serve any number of items of its kind; how
  // many items there are is not compared.
  void checkKindsHaveTargets() {
    for (const Item& item : items_) {
      const bool taken = std::any_of(targets_.begin(), targets_.end(),
                                     [&](const Target& t) { return t.kind == item.kind.member; });
      if (!taken)
        error(item.script, item.kind.field,
              "no drop target or spot in the scene takes kind " + item.kind.member);
    }
  }

  void checkWorkings(const std::string& sceneStem, const std::vector<LevelRules>& levels) {
    const auto level = std::find_if(levels.begin(), levels.end(),
                                    [&](const LevelRules& l) { return l.scene == sceneStem; });
    for (const Item& item : items_) {
      // Tested before the level is looked at, so a scene without a level, such as a menu, passes
      // as long as none of its items asks for a working.
      if (!item.working) continue;
      const std::string& w = item.working->member;
      if (level == levels.end()) {
        error(item.script, item.working->field,
              "no level describes the scene \"" + sceneStem + "\" (levels/" + sceneStem +
                  "/level.cpp), so no reaction handles " + w);
        continue;
      }
      const auto& handled = level->handledWorkings;
      if (std::find(handled.begin(), handled.end(), w) != handled.end()) continue;
      std::string list;
      for (const std::string& h : handled) list += (list.empty() ? "" : ", ") + h;
      error(item.script, item.working->field,
            "the " + sceneStem + " level's reactions do not handle " + w +
                " (they handle: " + list + ")");
    }
  }

  // An item without a collider can never be pressed, a target without one never takes its
  // item: the level could not be finished.
  void checkColliders() {
    // An empty field name makes the message point at the script's entry itself, as a missing
    // component belongs to no field. The `what` text is compared as a string_view because
    // comparing the char pointers would compare addresses.
    auto needCollider = [&](const GameObject& o, const Behaviour* script, const char* what) {
      if (!o.get<Collider>())
        error(script, "",
              pathOf(o) + " has no Collider, so this " + what + " can never be " +
                  (std::string_view(what) == "item" ? "moved" : "reached"));
    };
    for (const Item& item : items_) needCollider(*item.object, item.script, "item");
    for (const Target& target : targets_) needCollider(*target.object, target.script, "target");
  }

  void checkTexts() {
    // The Text must sit on the script's own object; one on a child or parent does not count.
    world_.forEachObject([&](GameObject& o) {
      for (Behaviour* b : scriptsOf(o))
        if (b->writesOwnText() && !o.get<Text>())
          error(b, "", pathOf(o) + " has no Text, but its script writes one");
    });
  }

  void gatherSoundRegistries() {
    world_.forEachObject([&](GameObject& o) {
      for (Behaviour* b : scriptsOf(o)) {
        forEachField(*b, [&](std::string_view name, const FieldRef& f) {
          const auto* list = std::get_if<StructListField>(&f);
          // Both the name and the type must fit: a `sounds` field that is not a list of structs is
          // no registry.
          if (!list || name != "sounds") return;
          SoundRegistryFound found;
          found.place = placeText(b, "sounds");
          for (size_t i = 0; i < list->size(list->list); ++i) {
            // Named rather than passed inline, because the visitor keeps only a reference to it.
            FieldFn pick = [&](std::string_view entryField, const FieldRef& v) {
              if (auto* const* text = std::get_if<std::string*>(&v); text && entryField == "name")
                found.names.insert(**text);
            };
            FieldVisitor visitor(pick);
            list->visit(list->list, i, visitor);
          }
          // Stored even when no names were found, so that a registry that is empty can be told
          // from a scene that has none.
          out_.soundRegistries.push_back(std::move(found));
        });
      }
    });
  }

  void warnSmallHitAreas() {
    const Camera& camera = world_.camera();
    // The view is 2 * halfHeight world units high and the canvas spans it, so this is the world
    // size of one canvas unit. With halfHeight 5 and a canvas height of 1084 it is about 0.0092: a
    // button 100 units wide measures 0.92 and is warned about, while 136 units give just over 1.25
    // and pass.
    const float canvasUnit = 2 * camera.halfHeight / CanvasSpace::kHeight;
    world_.forEachObject([&](GameObject& o) {
      const std::vector<Behaviour*> scripts = scriptsOf(o);
      const bool pressable =
          o.get<UIButton>() || std::any_of(scripts.begin(), scripts.end(),
                                           [](Behaviour* b) { return b->handlesPointer(); });
      if (!pressable) return;
      char text[200];
      if (world_.isUI(o)) {
        const Rect r = world_.uiBounds(o);
        const float w = r.width() * canvasUnit, h = r.height() * canvasUnit;
        // Both sides must reach the minimum, so a long thin strip is still reported; a side of
        // exactly the minimum passes.
        if (w >= kMinHitSide && h >= kMinHitSide) return;
        std::snprintf(text, sizeof text,
                      "hit area %.0f x %.0f canvas units (%.2f x %.2f world units) is smaller "
                      "than %.2f x %.2f world units",
                      static_cast<double>(r.width()), static_cast<double>(r.height()),
                      static_cast<double>(w), static_cast<double>(h),
                      static_cast<double>(kMinHitSide), static_cast<double>(kMinHitSide));
        warn(o, "sprite", text);
        return;
      }
      const Collider* collider = o.get<Collider>();
      // With no collider there is nothing to measure. If the object is an item, checkColliders()
      // has already reported it as an error.
      if (!collider) return;
      // These bounds are already in world units, so the canvas scale is not applied.
      const Rect r = collider->worldBounds();
      if (r.width() >= kMinHitSide && r.height() >= kMinHitSide) return;
      std::snprintf(text, sizeof text,
                    "hit area %.2f x %.2f world units is smaller than %.2f x %.2f",
                    static_cast<double>(r.width()), static_cast<double>(r.height()),
                    static_cast<double>(kMinHitSide), static_cast<double>(kMinHitSide));
      warn(o, "collider", text);
    });
  }

 private:
  void gatherLists(Behaviour& b) {
    const auto site = sites_.scripts.find(&b);
    forEachField(b, [&](std::string_view name, const FieldRef& f) {
      // The list is copied into the group, while its owner stays a pointer into the sites.
      if (auto* const* list = std::get_if<std::vector<ObjectRef>*>(&f))
        groups_.push_back(
            {site == sites_.scripts.end() ? nullptr : &site->second, std::string(name), **list});
    });
  }

  // For a script at /objects/2/scripts/0 in content/scenes/menu.json, the field `sounds` gives
  // "content/scenes/menu.json: /objects/2/scripts/0/sounds". A script with no site entry is marked
  // "(built elsewhere)" instead.
  std::string placeText(const Behaviour* b, std::string_view field) const {
    const auto site = sites_.scripts.find(b);
    // Appended, not added up: GCC 12's -O3 misreads `"/" + std::string(field)` as an overlap.
    std::string text = site == sites_.scripts.end()
                           ? std::string("(built elsewhere)")
                           : site->second.file + ": " + site->second.pointer;
    if (site == sites_.scripts.end() || !field.empty()) text.append("/").append(field);
    return text;
  }

  // The list's pointer, and its file when that is not the file of `near`'s entry.
  std::string listPlace(const Group& g, const Behaviour* near) const {
    if (!g.owner) return g.field;
    const auto site = sites_.scripts.find(near);
    // The message already starts with the file of `near`, so the list's file is added only when it
    // differs, as when one of the two comes from a shared template.
    const bool sameFile = site != sites_.scripts.end() && site->second.file == g.owner->file;
    return g.owner->pointer + "/" + g.field + (sameFile ? "" : " of " + g.owner->file);
  }

  void error(const Behaviour* b, std::string_view field, const std::string& message) {
    out_.errors.push_back(placeText(b, field) + ": " + message);
  }

  // Placed by the object's site rather than a script's, since the hit area belongs to the object;
  // without a site the object's path stands in.
  void warn(const GameObject& o, std::string_view key, const std::string& message) {
    const auto site = sites_.objects.find(&o);
    const std::string place =
        site == sites_.objects.end()
            ? pathOf(o)
            : site->second.file + ": " + site->second.pointer + "/" + std::string(key);
    out_.warnings.push_back(place + ": " + pathOf(o) + " " + message);
  }

  World& world_;
  const SceneSites& sites_;
  LevelCheckOutput& out_;
  std::vector<Target> targets_;
  std::vector<Item> items_;
  std::vector<Group> groups_;
};

}  // namespace

void checkLevelScene(World& scratch, const SceneSites& sites, const std::string& sceneStem,
                     const std::vector<LevelRules>* levels, LevelCheckOutput& out) {
  SceneRules rules(scratch, sites, out);
  // Must come first: with the lists still empty, the checks that read them would find nothing and
  // pass any scene.
  rules.gather();
  rules.checkGroups();
  rules.checkOwnTargets();
  rules.checkKindsHaveTargets();
  rules.checkColliders();
  rules.checkTexts();
  if (levels) rules.checkWorkings(sceneStem, *levels);
  // Appends to `out` like the other passes and clears nothing, so the caller decides what carries
  // over to the next scene.
  rules.gatherSoundRegistries();
  rules.warnSmallHitAreas();
}

}  // namespace fb
