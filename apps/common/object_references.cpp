/*
 * Turns a parsed reference into a live object, or into a message saying which part of it failed.
 * The head is resolved first, as a script class or an object path, and then each field step is
 * read from the scripts on the object reached so far. Both public lookups go through
 * followField(), which tells an unknown field, a bad index, an empty reference and a destroyed
 * target apart. The text read so far travels along with the object, so that a message can quote
 * the exact step that broke.
 */
#include "apps/common/object_references.h"

#include <set>

#include "apps/common/script_fields.h"
#include "apps/sim/nearest_names.h"
#include "platform/world.h"

namespace fb {
namespace {

FoundObject missing(std::string error) {
  return {nullptr, std::move(error)};
}

std::string quoted(const std::string& text) {
  return '"' + text + '"';
}

// The first live script of that class, in scene order.
Behaviour* findScript(World& world, std::string_view className) {
  Behaviour* found = nullptr;
  world.forEachObject([&](GameObject& o) {
    // Once a script is found, the remaining objects are passed over, so a later one of the same
    // class cannot replace it.
    if (found) return;
    for (Behaviour* b : scriptsOf(o))
      if (b->className() == className) {
        found = b;
        return;
      }
  });
  return found;
}

// Lists class names once each, in the order they are first met; the set only filters repeats.
// Scripts without a class name are left out.
std::vector<std::string> scriptClassNames(World& world) {
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen;
  world.forEachObject([&](GameObject& o) {
    for (Behaviour* b : scriptsOf(o))
      if (!b->className().empty() && seen.insert(std::string(b->className())).second)
        out.emplace_back(b->className());
  });
  return out;
}

// Follows one `.field[i]` step from these scripts; `sofar` is the reference read so far.
FoundObject followField(World& world, const std::vector<Behaviour*>& scripts,
                        const sim::FieldStep& step, const std::string& sofar) {
  // The first script that has a field of this name decides, whatever the field's type; later
  // scripts are not tried. The hint for an unknown name offers just the fields that can hold
  // objects.
  std::optional<FieldRef> field;
  for (Behaviour* b : scripts)
    if ((field = fieldOf(*b, step.name))) break;
  if (!field) {
    return missing(sofar + " has no field " + quoted(step.name) +
                   sim::nearestSuffix(step.name, objectFieldNames(scripts)));
  }
  const std::string here = sofar + "." + step.name;
  const std::string indexed = step.index ? here + "[" + std::to_string(*step.index) + "]" : here;

  ObjectRef target;
  if (auto* list = std::get_if<std::vector<ObjectRef>*>(&*field)) {
    const size_t size = (*list)->size();
    if (!step.index) {
      // The empty list is handled before the range is printed, because size - 1 would wrap around
      // at 0. A list of 3 entries is reported as [0] to [2].
      if (size == 0) return missing(here + " is an empty list");
      return missing(here + " is a list: give an index, " + here + "[0] to " + here + "[" +
                     std::to_string(size - 1) + "]");
    }
    // A negative index would become a huge number in the cast, so this one comparison rejects it
    // as well.
    if (static_cast<size_t>(*step.index) >= size) {
      return missing(indexed + " is out of range (" + here + " has " + std::to_string(size) +
                     (size == 1 ? " entry)" : " entries)"));
    }
    target = (**list)[static_cast<size_t>(*step.index)];
  } else if (auto* one = std::get_if<ObjectRef*>(&*field)) {
    if (step.index) return missing(here + " is not a list");
    target = **one;
  } else if (auto* component = std::get_if<ComponentField>(&*field)) {
    if (step.index) return missing(here + " is not a list");
    // Generation 0 means the field was not set, which is reported differently from a component
    // that was set and has since gone. A live component stands for the object it sits on.
    if (component->id->generation == 0) return missing(here + " is empty");
    Component* c = world.resolveComponent(*component->id);
    if (!c || c->destroyed()) return missing(here + " names a component that was destroyed");
    return {&c->object(), {}};
  } else {
    return missing(here + " is not an object reference");
  }
  // An unset reference and one whose object is gone both give no object, so isSet() is asked first
  // to tell them apart.
  if (!target.isSet()) return missing(indexed + " is empty");
  GameObject* object = target.get();
  if (!object) return missing(indexed + " names an object that was destroyed");
  return {object, {}};
}

}  // namespace

std::string objectPath(const GameObject& object) {
  std::string path = object.name();
  for (GameObject* p = object.parent().get(); p; p = p->parent().get())
    path = p->name() + "/" + path;
  return path;
}

std::vector<std::string> objectPaths(const World& world) {
  std::vector<std::string> out;
  world.forEachObject([&](GameObject& o) { out.push_back(objectPath(o)); });
  return out;
}

FoundObject findReferenced(World& world, const sim::Reference& ref) {
  sim::Reference head{ref.head, ref.pathOnly, {}};
  std::string sofar = sim::formatReference(head);
  size_t next = 0;
  FoundObject current;
  // A class name makes sense only with a field to read from it, so a bare head is looked up as a
  // path, as is one marked pathOnly.
  const bool mayBeClass = !ref.pathOnly && !ref.fields.empty();
  if (mayBeClass) {
    // A matching class takes precedence over an object path of the same name. For
    // DSLRManager.BrokenParts[1].myMainObj, the first DSLRManager script supplies BrokenParts[1],
    // `next` becomes 1, and the loop below reads myMainObj from the scripts on that object.
    if (Behaviour* script = findScript(world, ref.head)) {
      current = followField(world, {script}, ref.fields[0], sofar);
      // Once the class has matched, a failing field is the answer; the head is not tried again as
      // a path.
      if (!current.object) return current;
      sofar = sim::formatReference({ref.head, ref.pathOnly, {ref.fields[0]}});
      next = 1;
    }
  }
  if (!current.object) {
    current.object = world.findPath(ref.head).get();
    if (!current.object) {
      // The candidate names are gathered only after the lookup has failed, since that walks the
      // whole scene.
      std::vector<std::string> names = objectPaths(world);
      if (mayBeClass) {
        for (std::string& c : scriptClassNames(world)) names.push_back(std::move(c));
        return missing("unknown object or script class " + quoted(ref.head) +
                       sim::nearestSuffix(ref.head, names));
      }
      return missing("unknown object " + quoted(ref.head) + sim::nearestSuffix(ref.head, names));
    }
  }
  for (; next < ref.fields.size(); ++next) {
    current = followField(world, scriptsOf(*current.object), ref.fields[next], sofar);
    if (!current.object) return current;
    // Keeps the reference up to and including this step, so an error in the next one quotes the
    // part that did resolve.
    sim::Reference upTo = ref;
    upTo.fields.resize(next + 1);
    sofar = sim::formatReference(upTo);
  }
  return current;
}

FoundObject findFieldObject(World& world, GameObject& object, const sim::FieldStep& step) {
  return followField(world, scriptsOf(object), step, quoted(objectPath(object)));
}

}  // namespace fb
