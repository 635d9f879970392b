// Script components and their fields, set by name through each class's reflect().
#include <algorithm>

#include "platform/scene/field_hints.h"
#include "platform/scene/scene_build.h"

namespace fb {

// One field as reflect() announced it. The ref points into the live script or list element, so
// writing through it sets the member itself, and it is usable only while that owner stays where it
// is.
struct SceneBuild::ReflectedField {
  std::string_view name;
  FieldRef ref;
  FieldFlags flags;
};

// Only gathers what reflect() announces and changes nothing, so it can run on a script at any
// time. readScripts and struct lists use the fields, checkMethodsOf uses the methods.
class SceneBuild::FieldCollector : public Reflect {
 public:
  std::vector<ReflectedField> fields;
  std::vector<std::pair<std::string_view, MethodArg>> methods;  // name, what it takes

 protected:
  void onField(std::string_view name, FieldRef ref, FieldFlags flags) override {
    fields.push_back({name, ref, flags});
  }
  void onMethod(std::string_view name, MethodArg takes) override {
    methods.emplace_back(name, takes);
  }
};

namespace {

// Is the member still without a value (a required field must not be)?
bool leftEmpty(const FieldRef& ref) {
  if (auto p = std::get_if<std::string*>(&ref)) return (*p)->empty();
  if (auto p = std::get_if<ObjectRef*>(&ref)) return !(*p)->isSet();
  if (auto p = std::get_if<std::vector<ObjectRef>*>(&ref)) return (*p)->empty();
  // Generation 0 marks a component id that was not set.
  if (auto p = std::get_if<ComponentField>(&ref)) return p->id->generation == 0;
  if (auto p = std::get_if<Prefab*>(&ref)) return !**p;
  if (auto p = std::get_if<StructListField>(&ref)) return p->size(p->list) == 0;
  return false;  // numbers, flags, vectors, colours and enums always hold a value
}

// Three names give "0 to 2". The size becomes an int before the subtraction, so an empty list
// gives "0 to -1" and does not wrap round to a huge number.
std::string enumRange(const EnumField& e) {
  return "0 to " + std::to_string(static_cast<int>(e.names.size()) - 1);
}

}  // namespace

// Entries are handled one by one: a bad one is reported and skipped, and those after it are still
// attached.
void SceneBuild::readScripts(GameObject& o, const Json& list, const Site& site, Scope& scope) {
  if (!expectArray(list, site, options_.limits.maxArray)) return;
  for (size_t i = 0; i < list.size(); ++i) {
    const Site at = site / i;
    const Json& entry = list[i];
    if (!expectObject(entry, at)) continue;
    const Json* cls = member(entry, "class");
    std::string name;
    if (!cls) {
      (at / "class").error("missing \"class\"");
      continue;
    }
    if (!readString(*cls, at / "class", name)) continue;
    // The script is on the object from here on, and stays there even when its fields turn out to
    // be wrong.
    Behaviour* b = options_.registry->create(name, o);
    if (!b) {
      (at / "class").error("unknown script class " + inQuotes(name));
      continue;
    }
    if (options_.sites) options_.sites->scripts[b] = {at.file(), at.pointer()};
    FieldCollector collector;
    b->reflect(collector);
    // "class" and "enabled" belong to the entry and not to the script, so they are skipped;
    // otherwise they would be reported as unknown fields.
    writeFields(collector.fields, entry, at, scope, name, {"class", "enabled"});
    // Only a readable false has an effect. A missing or unreadable "enabled" leaves the script as
    // it was created.
    bool enabled = true;
    if (const Json* e = member(entry, "enabled");
        e && readBool(*e, at / "enabled", enabled) && !enabled)
      b->setEnabled(false);
  }
}

// Works in two passes: the first writes the values that are there, the second looks for required
// fields that are missing and queues method names for a later check. Scripts and the entries of
// struct lists both come through here; owner serves only the messages.
void SceneBuild::writeFields(std::vector<ReflectedField>& fields, const Json& values,
                             const Site& site, Scope& scope, const std::string& owner,
                             std::initializer_list<std::string_view> skip) {
  // Runs parallel to fields. A field marked here has had its value judged in the first pass, so
  // the second does not report it as empty again.
  std::vector<bool> given(fields.size(), false);
  for (auto it = values.begin(); it != values.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    auto f = std::find_if(fields.begin(), fields.end(), [&](auto& x) { return x.name == key; });
    if (f == fields.end()) {
      (site / key).error("unknown field " + inQuotes(key) + " of " + owner);
      continue;
    }
    const size_t index = static_cast<size_t>(f - fields.begin());
    if (given[index]) continue;  // a class that lists a name twice: the first one counts
    given[index] = true;
    const ValueState state = writeField(*f, it.value(), site / key, scope);
    if (state == ValueState::Empty && !f->flags.optional)
      (site / key).error("required field left empty");
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    ReflectedField& f = fields[i];
    // A required field may be absent when the member already holds a value: a string the class
    // presets to "Door" passes, an empty one is reported.
    if (!given[i] && !f.flags.optional && leftEmpty(f.ref))
      (site / f.name).error("required field left empty");
    // A string that names a method of the scripts on the object another field refers to.
    const std::string_view targetField = methodTargetFieldOf(f.flags);
    auto* method = std::get_if<std::string*>(&f.ref);
    // The member is read and not the JSON, so a method name that is the class's own default is
    // checked too.
    if (targetField.empty() || !method || (*method)->empty()) continue;
    auto t =
        std::find_if(fields.begin(), fields.end(), [&](auto& x) { return x.name == targetField; });
    // Null both when no field has that name and when the field is of another kind; one message
    // covers the two.
    ObjectRef* const* target = t == fields.end() ? nullptr : std::get_if<ObjectRef*>(&t->ref);
    if (!target) {
      (site / f.name)
          .error("the method's object field " + inQuotes(targetField) + " of " + owner +
                 " is not an object reference");
      continue;
    }
    // The object reference may still be waiting in refs_, so a pointer to it is queued and the
    // method cannot be looked up yet. With nullopt, checkMethodsOf asks only that the method
    // exists, whatever it takes.
    methods_.push_back({site / f.name, *target, **method, std::nullopt});
  }
}

// Queues the path and looks nothing up, so Set does not mean that the object exists. The scope and
// the member behind out must stay in place until the queue is worked off. An Empty or Invalid
// value queues nothing.
SceneBuild::ValueState SceneBuild::reference(Scope& scope, const Json& value, const Site& site,
                                             ObjectRef* out) {
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()))
    return ValueState::Empty;
  if (!value.is_string()) {
    site.error("expected an object path, \"#id\" or null");
    return ValueState::Invalid;
  }
  PendingRef r{&scope, site, value.get<std::string>()};
  r.object = out;
  refs_.push_back(std::move(r));
  return ValueState::Set;
}

// Finds the kind of the field and writes through its pointer. Empty is handed back without a
// message because writeFields knows whether the field is optional.
SceneBuild::ValueState SceneBuild::writeField(ReflectedField& f, const Json& v, const Site& site,
                                              Scope& scope) {
  using S = ValueState;
  const auto set = [](bool ok) { return ok ? S::Set : S::Invalid; };
  if (auto p = std::get_if<int32_t*>(&f.ref)) {
    // The number lands in the member before the range test, so Invalid does not mean that the old
    // value was kept. With least 0 and most 10, a 12 is reported as out of range (0 to 10).
    if (!readInt(v, site, **p)) return S::Invalid;
    if (**p < f.flags.least || **p > f.flags.most) {
      site.error("value " + std::to_string(**p) + " is out of range (" +
                 std::to_string(f.flags.least) + " to " + std::to_string(f.flags.most) + ")");
      return S::Invalid;
    }
    return S::Set;
  }
  if (auto p = std::get_if<float*>(&f.ref)) return set(readFloat(v, site, **p));
  if (auto p = std::get_if<bool*>(&f.ref)) return set(readBool(v, site, **p));
  if (auto p = std::get_if<Vec3*>(&f.ref)) return set(readVec3(v, site, **p));
  if (auto p = std::get_if<Color*>(&f.ref)) return set(readColor(v, site, **p));
  if (auto p = std::get_if<std::string*>(&f.ref)) {
    // Null wipes a default the class had set. For a method name, writeFields then finds it empty
    // and queues no check.
    if (v.is_null()) {
      (*p)->clear();
      return S::Empty;
    }
    if (!readString(v, site, **p)) return S::Invalid;
    // Must come before the asset checks, so that an empty name counts as no value and not as an
    // unknown asset.
    if ((*p)->empty()) return S::Empty;
    switch (namedAssetOf(f.flags)) {
      case NamedAsset::Image:
        return set(checkImage(**p, site));
      case NamedAsset::AudioClip:
        return set(checkAudio(**p, site));
      case NamedAsset::AnimationClip:
        return set(checkClip(**p, site) != nullptr);
      case NamedAsset::None:
        break;
    }
    return S::Set;
  }
  // The component an object field needs is checked with the reference, once it is resolved.
  const auto needing = [&](ValueState state) {
    // Changes the last queued reference, so it has to run directly after reference(). Only Set
    // guarantees that the last entry is the one for this value.
    if (state == S::Set && f.flags.carries) {
      refs_.back().pick = f.flags.carries;
      refs_.back().typeName = f.flags.carriesName;
    }
    return state;
  };
  if (auto p = std::get_if<ObjectRef*>(&f.ref)) return needing(reference(scope, v, site, *p));
  if (auto p = std::get_if<std::vector<ObjectRef>*>(&f.ref)) {
    if (v.is_null()) return S::Empty;
    if (!expectArray(v, site, options_.limits.maxArray)) return S::Invalid;
    std::vector<ObjectRef>& list = **p;
    // Sized once, before the loop, because each queued reference keeps a pointer to its element;
    // growing the list later could move the elements and leave those pointers dangling.
    list.assign(v.size(), ObjectRef{});
    // In a required list every gap is an error of its own: ["a", null] reports element 1, and the
    // list still counts as Set.
    for (size_t i = 0; i < v.size(); ++i)
      if (needing(reference(scope, v[i], site / i, &list[i])) == S::Empty && !f.flags.optional)
        (site / i).error("list element left empty");
    return list.empty() ? S::Empty : S::Set;
  }
  if (auto p = std::get_if<EnumField>(&f.ref)) {
    const int32_t count = static_cast<int32_t>(p->names.size());
    if (v.is_string()) {
      const std::string& name = v.get_ref<const std::string&>();
      // The position in names is the value that is stored, so the second name stores 1. The names
      // must therefore stand in value order, starting at 0 and without gaps.
      for (int32_t i = 0; i < count; ++i)
        if (p->names[static_cast<size_t>(i)] == name) {
          p->set(p->object, i);
          return S::Set;
        }
      site.error("unknown member " + inQuotes(name) + " of " + std::string(p->typeName));
      return S::Invalid;
    }
    if (v.is_number()) {
      int32_t value = 0;
      if (!readInt(v, site, value)) return S::Invalid;
      // With three names, 2 is the last value accepted and 3 is refused.
      if (value < 0 || value >= count) {
        site.error("value " + std::to_string(value) + " is out of range of " +
                   std::string(p->typeName) + " (" + enumRange(*p) + ")");
        return S::Invalid;
      }
      p->set(p->object, value);
      return S::Set;
    }
    site.error("expected a member name of " + std::string(p->typeName) + " or an integer");
    return S::Invalid;
  }
  if (auto p = std::get_if<ComponentField>(&f.ref)) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return S::Empty;
    if (!v.is_string()) {
      site.error("expected the path or \"#id\" of an object with a " + std::string(p->typeName));
      return S::Invalid;
    }
    // Not built by reference(), since what gets filled in is a component id and not an ObjectRef.
    // pick and typeName travel along for the time the path is resolved.
    PendingRef r{&scope, site, v.get<std::string>()};
    r.component = p->id;
    r.pick = p->pick;
    r.typeName = p->typeName;
    refs_.push_back(std::move(r));
    return S::Set;
  }
  if (auto p = std::get_if<Prefab*>(&f.ref)) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return S::Empty;
    std::optional<TemplateRef> t = findTemplate(scope, v, site);
    if (!t) return S::Invalid;
    // Templates out of the scene file itself are not noted here, only those that are a whole
    // shared file.
    if (t->source->sharedFile) prefabFiles_.push_back(*t);
    // Nothing is built yet. The copied TemplateRef shares ownership of the parsed document, so the
    // node it points to lives as long as the prefab. The registry is a plain pointer and has to
    // outlive it.
    auto data = std::make_shared<PrefabData>();
    data->where = *t;
    data->registry = options_.registry;
    data->library = options_.library;
    data->limits = options_.limits;
    **p = Prefab{std::move(data), t->name};
    return S::Set;
  }
  if (auto p = std::get_if<StructListField>(&f.ref)) {
    if (v.is_null()) return S::Empty;
    if (!expectArray(v, site, options_.limits.maxArray)) return S::Invalid;
    // All resizing happens before the first visit: the collected fields, and the references queued
    // from them, point into the elements.
    p->resize(p->list, v.size());
    const std::string owner = "a " + std::string(f.name) + " entry";
    for (size_t i = 0; i < v.size(); ++i) {
      if (!expectObject(v[i], site / i)) continue;
      // Each entry is checked like a small script of its own, so a method field in it finds its
      // object field among the fields of the same entry.
      FieldCollector entry;
      p->visit(p->list, i, entry);
      writeFields(entry.fields, v[i], site / i, scope, owner, {});
    }
    return v.empty() ? S::Empty : S::Set;
  }
  return S::Invalid;
}

// Asks all scripts on the object, since several may have a method of the same name. It is enough
// that one of them takes the wanted argument.
void SceneBuild::checkMethodsOf(const GameObject& o, const PendingMethod& m) {
  bool found = false;
  bool takes[3] = {false, false, false};  // by MethodArg
  for (Behaviour* b : o.getAll<Behaviour>()) {
    FieldCollector collector;
    b->reflect(collector);
    for (const auto& [name, arg] : collector.methods)
      if (name == m.method) {
        found = true;
        takes[static_cast<int>(arg)] = true;
      }
  }
  // Indexed by MethodArg, as takes is; the order here, both array sizes and the loop bound must
  // change together with that enum.
  constexpr const char* kArgumentNames[] = {"no argument", "an integer argument",
                                            "a text argument"};
  if (!found) {
    m.site.error("no script on " + inQuotes(pathOf(o)) + " has a method " + inQuotes(m.method));
  } else if (m.argument && !takes[static_cast<int>(*m.argument)]) {
    // If "open" takes nothing in one script and a text in another, a wanted integer gives "takes
    // no argument or a text argument, not an integer argument".
    std::string offered;
    for (int k = 0; k < 3; ++k)
      if (takes[k]) offered += std::string(offered.empty() ? "" : " or ") + kArgumentNames[k];
    const std::string wanted =
        *m.argument == MethodArg::None
            ? std::string()
            : std::string(", not ") + kArgumentNames[static_cast<int>(*m.argument)];
    m.site.error("method " + inQuotes(m.method) + " on " + inQuotes(pathOf(o)) + " takes " +
                 offered + wanted);
  }
}

}  // namespace fb
