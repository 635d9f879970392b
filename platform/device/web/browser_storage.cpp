#include "platform/device/web/browser_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

// Each call catches what the browser throws (SecurityError when storage is switched off,
// QuotaExceededError when it is full) and hands back the message instead. Texts cross as
// UTF-8 in memory from malloc that the caller frees.

// The JavaScript below is laid out by hand.
// clang-format off
// 0: found (*out holds the value), 1: no such item, 2: failed (*out holds the message).
EM_JS(int, fb_local_storage_get, (const char* key, size_t keyLength, char** out), {
  function give(text) {
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    HEAPU32[out >> 2] = buffer;
  }
  try {
    var value = window.localStorage.getItem(UTF8ToString(key, keyLength));
    if (value === null) return 1;
    give(value);
    return 0;
  } catch (e) {
    give(String((e && e.message) || e));
    return 2;
  }
});

// Removes the item when `value` is null. Returns null on success, else the message.
EM_JS(char*, fb_local_storage_set,
      (const char* key, size_t keyLength, const char* value, size_t valueLength), {
  try {
    if (value === 0) {
      window.localStorage.removeItem(UTF8ToString(key, keyLength));
    } else {
      window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
    }
    return 0;
  } catch (e) {
    var text = String((e && e.message) || e);
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  }
});
// clang-format on

namespace fb {
namespace {

struct Free {
  void operator()(char* p) const { std::free(p); }
};
using MallocText = std::unique_ptr<char, Free>;

std::string messageOf(char* raw) {
  MallocText text(raw);
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

std::optional<std::string> BrowserLocalStorage::read(std::string_view key, std::string* error) {
  char* raw = nullptr;
  const int status = fb_local_storage_get(key.data(), key.size(), &raw);
  MallocText text(raw);
  if (status == 0) return std::string(text.get());
  if (status == 2 && error) *error = text ? text.get() : "localStorage failed";
  return std::nullopt;
}

std::string BrowserLocalStorage::write(std::string_view key, std::string_view value) {
  // An empty value must still be a string, not the null that means "remove".
  static const char kEmpty = '\0';
  const char* data = value.empty() ? &kEmpty : value.data();
  return messageOf(fb_local_storage_set(key.data(), key.size(), data, value.size()));
}

std::string BrowserLocalStorage::remove(std::string_view key) {
  return messageOf(fb_local_storage_set(key.data(), key.size(), nullptr, 0));
}

}  // namespace fb
