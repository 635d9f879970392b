#pragma once
// localStorage for tests: a map, with switches that make reads or writes fail as a browser's
// do (storage switched off, quota full).
#include <map>
#include <string>

#include "platform/device/web/key_value_storage.h"

namespace fb::test {

class FakeStorage : public KeyValueStorage {
 public:
  std::optional<std::string> read(std::string_view key, std::string* error) override {
    if (failReads) {
      if (error) *error = "SecurityError: access is denied";
      return std::nullopt;
    }
    auto it = items.find(std::string(key));
    if (it == items.end()) return std::nullopt;
    return it->second;
  }
  std::string write(std::string_view key, std::string_view value) override {
    ++writes;
    if (failWrites) return "QuotaExceededError: the quota has been exceeded";
    items[std::string(key)] = std::string(value);
    return {};
  }
  std::string remove(std::string_view key) override {
    if (failWrites && !removesWhenFull) return "QuotaExceededError: the quota has been exceeded";
    items.erase(std::string(key));
    return {};
  }

  std::map<std::string, std::string> items;
  bool failReads = false;
  bool failWrites = false;
  bool removesWhenFull = false;  // a full quota still lets items go
  int writes = 0;
};

}  // namespace fb::test
