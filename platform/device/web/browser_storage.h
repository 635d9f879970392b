#pragma once
// The browser's window.localStorage as a KeyValueStorage (web build only).
#include "platform/device/web/key_value_storage.h"

namespace fb {

class BrowserLocalStorage : public KeyValueStorage {
 public:
  std::optional<std::string> read(std::string_view key, std::string* error) override;
  std::string write(std::string_view key, std::string_view value) override;
  std::string remove(std::string_view key) override;
};

}  // namespace fb
