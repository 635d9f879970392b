#pragma once
// Where the web store keeps its text: the browser's localStorage in the game, a map in tests.
// Every call may fail (storage switched off, private mode, quota full); failures are reported,
// never thrown.
#include <optional>
#include <string>
#include <string_view>

namespace fb {

class KeyValueStorage {
 public:
  virtual ~KeyValueStorage() = default;
  // The item, or nullopt when there is none. When the storage cannot be read at all, nullopt
  // with *error saying why.
  virtual std::optional<std::string> read(std::string_view key, std::string* error) = 0;
  // Empty on success, else what failed.
  virtual std::string write(std::string_view key, std::string_view value) = 0;
  virtual std::string remove(std::string_view key) = 0;
};

}  // namespace fb
