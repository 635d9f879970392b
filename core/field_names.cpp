/*
 * Finds a reference's field name by letting the owner reflect its fields into a visitor that
 * compares addresses, not the objects referred to.
 */
#include "core/field_names.h"

#include <variant>
#include <vector>

namespace fb {

namespace {

class FieldFinder : public Reflect {
 public:
  explicit FieldFinder(const ObjectRef& field) : field_(&field) {}
  std::string found = "object";

 protected:
  void onField(std::string_view name, FieldRef ref, FieldFlags) override {
    if (done_) return;
    if (ObjectRef* const* one = std::get_if<ObjectRef*>(&ref); one && *one == field_) {
      found = std::string(name);
      done_ = true;
    } else if (std::vector<ObjectRef>* const* list = std::get_if<std::vector<ObjectRef>*>(&ref)) {
      const std::vector<ObjectRef>& v = **list;
      // An element is matched by its address inside the list's storage, and its distance from the
      // start is the index. A copy of the reference lies elsewhere, so it would leave "object".
      if (!v.empty() && field_ >= v.data() && field_ < v.data() + v.size()) {
        found = std::string(name) + "[" + std::to_string(field_ - v.data()) + "]";
        done_ = true;
      }
    }
  }

 private:
  const ObjectRef* field_;
  bool done_ = false;
};

}  // namespace

std::string fieldName(Behaviour& owner, const ObjectRef& field) {
  FieldFinder finder(field);
  owner.reflect(finder);
  return finder.found;
}

}  // namespace fb
