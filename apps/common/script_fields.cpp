/*
 * Looks up script fields by name through the reflection the scripts already provide.
 * forEachField() runs a script's reflect() with a visitor that passes each field to a callback,
 * and the other lookups are filters on top of it. A FieldRef can carry pointers into the script,
 * so a result is good only while that script lives.
 */
#include "apps/common/script_fields.h"

#include "platform/behaviour.h"
#include "platform/object.h"

namespace fb {
namespace {

// A Reflect that only looks: it hands every field to a callback and never runs a method.
class FieldVisitor : public Reflect {
 public:
  explicit FieldVisitor(const std::function<void(std::string_view, const FieldRef&)>& fn)
      : fn_(fn) {}

 protected:
  void onField(std::string_view name, FieldRef field, FieldFlags) override { fn_(name, field); }

 private:
  // A reference, not a copy: the visitor must not outlive the callback, which holds in
  // forEachField(), where it is a local.
  const std::function<void(std::string_view, const FieldRef&)>& fn_;
};

}  // namespace

std::vector<Behaviour*> scriptsOf(const GameObject& object) {
  std::vector<Behaviour*> out;
  for (const auto& c : object.components())
    if (Behaviour* b = c->asBehaviour(); b && !b->destroyed()) out.push_back(b);
  return out;
}

void forEachField(Behaviour& script,
                  const std::function<void(std::string_view, const FieldRef&)>& fn) {
  FieldVisitor visitor(fn);
  script.reflect(visitor);
}

std::optional<FieldRef> fieldOf(Behaviour& script, std::string_view name) {
  std::optional<FieldRef> found;
  forEachField(script, [&](std::string_view fieldName, const FieldRef& field) {
    // The visit runs on after a match, so `found` is tested to keep the first field of that name.
    if (!found && fieldName == name) found = field;
  });
  return found;
}

bool holdsObjects(const FieldRef& field) {
  return std::holds_alternative<ObjectRef*>(field) ||
         std::holds_alternative<std::vector<ObjectRef>*>(field) ||
         std::holds_alternative<ComponentField>(field);
}

std::vector<std::string> objectFieldNames(const std::vector<Behaviour*>& scripts) {
  std::vector<std::string> out;
  for (Behaviour* b : scripts)
    forEachField(*b, [&](std::string_view name, const FieldRef& field) {
      if (holdsObjects(field)) out.emplace_back(name);
    });
  return out;
}

std::optional<EnumValue> enumValueOf(const GameObject& object, std::string_view typeName) {
  std::optional<EnumValue> out;
  for (Behaviour* b : scriptsOf(object)) {
    forEachField(*b, [&](std::string_view, const FieldRef& field) {
      const auto* e = std::get_if<EnumField>(&field);
      // One script may reflect several enums of this type; testing `out` keeps the first.
      if (out || !e || e->typeName != typeName) return;
      EnumValue value;
      for (std::string_view m : e->names) value.members.emplace_back(m);
      const int32_t v = e->get(e->object);
      // A value outside the name list leaves `member` empty but still returns the names: with 3
      // names, 2 gives the last one, while 3 or -1 gives an empty member. No result at all means
      // that no field of the type was found.
      if (v >= 0 && static_cast<size_t>(v) < value.members.size()) value.member = value.members[v];
      out = std::move(value);
    });
    if (out) break;
  }
  return out;
}

}  // namespace fb
