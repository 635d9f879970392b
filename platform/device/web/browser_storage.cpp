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
// The page's IndexedDB saves (boot.js, fixbench.saves): items read at the start, and a write that
// runs one readwrite transaction. Before it writes, the transaction reads what is stored: if
// another tab wrote since this one last heard, that is taken in first (changedElsewhere merges
// and saves again with both), and this write, now out of date, is not made.
EM_JS(int, fb_saves_available, (), {
  var page = window["fixbench"];
  return page && page["saves"] && page["saves"]["db"] ? 1 : 0;
});

EM_JS(int, fb_saves_get, (const char* key, size_t keyLength, char** out), {
  var value = window["fixbench"]["saves"]["items"].get(UTF8ToString(key, keyLength));
  if (value === undefined) return 1;
  var size = lengthBytesUTF8(value) + 1;
  var buffer = _malloc(size);
  stringToUTF8(value, buffer, size);
  HEAPU32[out >> 2] = buffer;
  return 0;
});

// `value` null removes the item.
EM_JS(void, fb_saves_put,
      (const char* key, size_t keyLength, const char* value, size_t valueLength), {
  var saves = window["fixbench"]["saves"];
  var items = saves["items"];
  var name = UTF8ToString(key, keyLength);
  var text = value === 0 ? undefined : UTF8ToString(value, valueLength);
  var known = items.get(name);
  if (text === undefined) items.delete(name); else items.set(name, text);
  function outcome(ok, message) {
    var size = lengthBytesUTF8(message) + 1;
    var buffer = _malloc(size);
    stringToUTF8(message, buffer, size);
    _fb_web_saves_outcome(ok, buffer);
    _free(buffer);
  }
  var superseded = false;
  try {
    var tx = saves["db"].transaction("saves", "readwrite", { "durability": "strict" });
    var store = tx.objectStore("saves");
    var stored = store.get(name);
    stored.onsuccess = function() {
      var now = stored.result;
      if (text !== undefined && typeof now === "string" && now !== known && now !== text) {
        items.set(name, now);
        superseded = true;
        return;
      }
      if (text === undefined) store.delete(name); else store.put(text, name);
    };
    tx.oncomplete = function() {
      if (superseded) {
        _fb_web_saves_changed();
        return;
      }
      saves["committed"] = (saves["committed"] || 0) + 1;  // on disk: tests wait on this
      outcome(1, "");
      if (saves["channel"]) saves["channel"].postMessage(name);
    };
    tx.onabort = function() {
      var e = tx.error;
      outcome(0, String((e && (e.name + ": " + e.message)) || "the save was not committed"));
    };
  } catch (e) {
    var message = String((e && e.message) || e);
    setTimeout(function() { outcome(0, message); }, 0);
  }
});
// clang-format on

namespace {
fb::BrowserSaves::Handlers& handlers() {
  static fb::BrowserSaves::Handlers h;
  return h;
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void fb_web_saves_outcome(int committed, const char* message) {
  if (handlers().outcome) handlers().outcome(committed != 0, message ? message : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE void fb_web_saves_changed() {
  if (handlers().changedElsewhere) handlers().changedElsewhere();
}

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

bool BrowserSaves::available() {
  return fb_saves_available() != 0;
}

std::optional<std::string> BrowserSaves::read(std::string_view key, std::string*) {
  char* raw = nullptr;
  if (fb_saves_get(key.data(), key.size(), &raw) != 0) return std::nullopt;
  MallocText text(raw);
  return std::string(text.get());
}

std::string BrowserSaves::write(std::string_view key, std::string_view value) {
  static const char kEmpty = '\0';
  fb_saves_put(key.data(), key.size(), value.empty() ? &kEmpty : value.data(), value.size());
  return {};
}

std::string BrowserSaves::remove(std::string_view key) {
  fb_saves_put(key.data(), key.size(), nullptr, 0);
  return {};
}

void BrowserSaves::listen(Handlers h) {
  handlers() = std::move(h);
}

}  // namespace fb
