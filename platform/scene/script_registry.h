#pragma once
// Script classes by name, so scenes can attach them and the checker can list their fields.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace fb {

class ScriptRegistry {
 public:
  using Factory = std::function<Behaviour&(GameObject&)>;

  // A second class under a name that is taken is refused and recorded: two levels that both
  // register "CollisionHandler" must not quietly share one class. The boot stops on errors().
  template <class T>
  void add(std::string_view className) {
    if (has(className)) {
      errors_.push_back("script class \"" + std::string(className) +
                        "\" is registered twice; every script class needs a name of its own");
      return;
    }
    const std::string& stable = *names_.insert(std::string(className)).first;
    std::string_view name = stable;
    factories_[stable] = [name](GameObject& o) -> Behaviour& {
      T& t = o.add<T>();
      static_cast<Behaviour&>(t).className_ = name;
      return t;
    };
  }
  bool has(std::string_view className) const {
    return factories_.count(std::string(className)) != 0;
  }
  // Adds the script to the object; nullptr for an unknown class.
  Behaviour* create(std::string_view className, GameObject& object) const {
    auto it = factories_.find(std::string(className));
    if (it == factories_.end()) return nullptr;
    return &it->second(object);
  }
  std::vector<std::string> classNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : factories_) out.push_back(k);
    return out;
  }
  // Registration mistakes (a name registered twice), one message each.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
  std::map<std::string, Factory> factories_;
  std::set<std::string> names_;  // stable storage for class names
};

}  // namespace fb
