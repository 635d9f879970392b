#include "apps/web/web_references.h"

#include <charconv>
#include <optional>
#include <variant>

#include "platform/world.h"

namespace fb::web {
namespace {

// Finds one reflected field of a script by name.
class FieldFinder : public Reflect {
 public:
  explicit FieldFinder(std::string_view wanted) : wanted_(wanted) {}
  std::optional<FieldRef> found;

 protected:
  void onField(std::string_view name, FieldRef ref, FieldFlags) override {
    if (!found && name == wanted_) found = ref;
  }

 private:
  std::string_view wanted_;
};

std::optional<FieldRef> fieldOf(Behaviour& script, std::string_view name) {
  FieldFinder finder(name);
  script.reflect(finder);
  return finder.found;
}

// "Nuts[3]" -> "Nuts", 3; "cameraBack" -> "cameraBack", none.
bool splitIndex(std::string_view step, std::string_view& name, std::optional<size_t>& index) {
  const size_t open = step.find('[');
  name = step.substr(0, open);
  index.reset();
  if (open == std::string_view::npos) return !name.empty();
  if (step.back() != ']') return false;
  size_t i = 0;
  const std::string_view digits = step.substr(open + 1, step.size() - open - 2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  index = i;
  return !name.empty();
}

// The object a field of any script on `o` holds.
GameObject* follow(GameObject& o, std::string_view step, std::string* why) {
  std::string_view name;
  std::optional<size_t> index;
  if (!splitIndex(step, name, index)) {
    *why = "cannot read \"" + std::string(step) + "\"";
    return nullptr;
  }
  for (Behaviour* b : o.getAll<Behaviour>()) {
    const std::optional<FieldRef> field = fieldOf(*b, name);
    if (!field) continue;
    if (auto* one = std::get_if<ObjectRef*>(&*field); one && !index) return (*one)->get();
    if (auto* list = std::get_if<std::vector<ObjectRef>*>(&*field); list && index) {
      if (*index >= (*list)->size()) {
        *why = "\"" + std::string(name) + "\" has " + std::to_string((*list)->size()) + " entries";
        return nullptr;
      }
      return (**list)[*index].get();
    }
  }
  *why = pathOf(o) + " has no object field \"" + std::string(step) + "\"";
  return nullptr;
}

}  // namespace

GameObject* fieldObject(GameObject& object, std::string_view field) {
  std::string why;
  return follow(object, field, &why);
}

std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* p = object.parent().get(); p; p = p->parent().get())
    path = p->name() + "/" + path;
  return path;
}

GameObject* findReferenced(World& world, std::string_view reference, std::string* why) {
  if (GameObject* o = world.findPath(std::string(reference)).get()) return o;
  const size_t dot = reference.find('.');
  if (dot == std::string_view::npos) {
    *why = "no such object";
    return nullptr;
  }
  // A script class, then fields.
  const std::string_view className = reference.substr(0, dot);
  GameObject* current = nullptr;
  world.forEachObject([&](GameObject& o) {
    if (current || !o.live()) return;
    for (Behaviour* b : o.getAll<Behaviour>())
      if (b->className() == className) current = &o;
  });
  if (!current) {
    *why = "no script " + std::string(className) + " in the scene";
    return nullptr;
  }
  std::string_view rest = reference.substr(dot + 1);
  while (current && !rest.empty()) {
    const size_t next = rest.find('.');
    current = follow(*current, rest.substr(0, next), why);
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
  }
  if (!current && why->empty()) *why = "an empty field";
  return current;
}

std::vector<GameObject*> openTargetsFor(World& world, GameObject& item) {
  const World::DropInfo& d = world.dropInfo();
  std::vector<GameObject*> targets;
  if (!d.isOpenTarget || !d.accepts) return targets;
  world.forEachObject([&](GameObject& o) {
    if (&o == &item || !o.activeInHierarchy()) return;
    if (d.isOpenTarget(o) && d.accepts(o, item)) targets.push_back(&o);
  });
  return targets;
}

}  // namespace fb::web
