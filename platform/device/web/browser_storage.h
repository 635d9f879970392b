#pragma once
// Where the web game keeps its store in the browser (web build only).
//
// BrowserSaves: IndexedDB, which the page opens before the game starts (boot.js, which also
// carries over the item an earlier version kept in localStorage, once). Reads come from the
// items the page read then; each write is one IndexedDB transaction with strict durability,
// committed to disk before it reports done, so a browser killed a moment after an unlock keeps
// it. The outcome arrives later, through the handler given to listen().
//
// BrowserLocalStorage: window.localStorage, where IndexedDB cannot be opened.
#include <functional>
#include <string>
#include <string_view>

#include "platform/device/web/key_value_storage.h"

namespace fb {

class BrowserLocalStorage : public KeyValueStorage {
 public:
  std::optional<std::string> read(std::string_view key, std::string* error) override;
  std::string write(std::string_view key, std::string_view value) override;
  std::string remove(std::string_view key) override;
};

class BrowserSaves : public KeyValueStorage {
 public:
  // Whether the page opened IndexedDB for the game.
  static bool available();

  std::optional<std::string> read(std::string_view key, std::string* error) override;
  std::string write(std::string_view key, std::string_view value) override;
  std::string remove(std::string_view key) override;

  struct Handlers {
    // A write reached the disk (true) or failed (false, with the browser's message).
    std::function<void(bool committed, std::string_view message)> outcome;
    // Another tab of the game saved: the items now hold what it wrote.
    std::function<void()> changedElsewhere;
  };
  // One listener for the page's whole life.
  static void listen(Handlers handlers);
};

}  // namespace fb
