#pragma once
// The persistent store: integers by key. Keys are compared exactly (trailing blanks count).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fb {

class Store {
 public:
  virtual ~Store() = default;
  virtual bool has(std::string_view key) const = 0;
  virtual int get(std::string_view key, int fallback = 0) const = 0;
  virtual void set(std::string_view key, int value) = 0;
  // Every key and value, sorted by key.
  virtual std::vector<std::pair<std::string, int>> entries() const = 0;
};

}  // namespace fb
