/*
 * Keeps the integers in a map sorted by key, whose std::less<> comparison lets lookups use a
 * string_view without building a string.
 */
#include "platform/store/memory_store.h"

namespace fb {

bool MemoryStore::has(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

int MemoryStore::get(std::string_view key, int fallback) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? fallback : it->second;
}

void MemoryStore::set(std::string_view key, int value) {
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  // Runs after the map is updated, so an override sees the new value, and also when the value is
  // the same as before.
  changed();
}

std::vector<std::pair<std::string, int>> MemoryStore::entries() const {
  return {entries_.begin(), entries_.end()};
}

}  // namespace fb
