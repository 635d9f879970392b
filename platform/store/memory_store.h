#pragma once
// A store that lives only as long as the process: tests, the simulator, and the fallback when
// no data folder can be found. The stores that persist (file, localStorage) keep their entries
// the same way and write them out in changed().
#include <functional>
#include <map>
#include <string>

#include "platform/store/store.h"

namespace fb {

class MemoryStore : public Store {
 public:
  MemoryStore() = default;
  explicit MemoryStore(std::map<std::string, int, std::less<>> initial)
      : entries_(std::move(initial)) {}

  bool has(std::string_view key) const override;
  int get(std::string_view key, int fallback = 0) const override;
  void set(std::string_view key, int value) override;
  std::vector<std::pair<std::string, int>> entries() const override;

 protected:
  // Called after every set(); the persistent stores save here.
  virtual void changed() {}
  std::map<std::string, int, std::less<>> entries_;
};

}  // namespace fb
