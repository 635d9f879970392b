#include "platform/device/web/local_storage_store.h"

#include <ctime>

namespace fb {
namespace {

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

LocalStorageStore::LocalStorageStore(KeyValueStorage& storage, Warn warn, std::string item)
    : storage_(storage), warn_(std::move(warn)), item_(std::move(item)) {
  load();
}

void LocalStorageStore::load() {
  std::string error;
  std::optional<store_format::Entries> stored = readStored(&error);
  if (!error.empty()) {
    warn("localStorage cannot be read (" + error +
         "); the game starts from defaults and tries to save at every change");
  }
  if (stored) entries_ = std::move(*stored);
}

std::optional<store_format::Entries> LocalStorageStore::readStored(std::string* error) {
  const std::optional<std::string> text = storage_.read(item_, error);
  if (!text) return std::nullopt;  // first start, or no storage at all
  if (text->size() > kMaxItemSize) {
    keepDamagedAside(*text, "is damaged: larger than " + std::to_string(kMaxItemSize) + " bytes");
    return std::nullopt;
  }
  store_format::Decoded decoded = store_format::decode(*text);
  if (!decoded.ok) {
    keepDamagedAside(*text, "is damaged: " + decoded.error);
    return std::nullopt;
  }
  return std::move(decoded.entries);
}

std::string LocalStorageStore::freeAsideName() {
  const std::string stem = item_ + ".damaged-" + timeStamp() + "-";
  // If the names ending in 1 and 2 are taken, this returns the one ending in 3. The cap at 1000
  // ends the search.
  for (int n = 1;; ++n) {
    std::string name = stem + std::to_string(n);
    std::string error;
    // An earlier damaged copy from the same second keeps its own name.
    if (storage_.read(name, &error) == std::nullopt || n == 1000) return name;
  }
}

bool LocalStorageStore::keepDamagedAside(std::string_view text, std::string_view reason) {
  const std::string aside = freeAsideName();
  std::string failure = storage_.write(aside, text);
  if (failure.empty()) failure = storage_.remove(item_);
  if (failure.empty()) {
    warn("localStorage item " + item_ + " " + std::string(reason) + "; kept it as " + aside +
         " and started from defaults");
    damagedInPlace_ = false;
    damagedText_.clear();
    return true;
  }
  // Larger than any store: what it held is lost already, and while it fills the quota no save
  // can ever be made on this site. It goes.
  if (text.size() > kMaxItemSize && storage_.remove(item_).empty()) {
    warn("localStorage item " + item_ + " " + std::string(reason) + "; it cannot be kept aside (" +
         failure + ") and is too large to be a store, so it was " +
         "dropped and the game started from defaults");
    damagedInPlace_ = false;
    damagedText_.clear();
    return true;
  }
  warn("localStorage item " + item_ + " " + std::string(reason) +
       "; started from defaults, but it cannot be kept aside (" + failure +
       "), so nothing is saved until it can");
  damagedInPlace_ = true;
  damagedText_ = std::string(text);
  return false;
}

void LocalStorageStore::takeInStored() {
  if (damagedInPlace_) return;
  std::string error;
  const std::optional<std::string> text = storage_.read(item_, &error);
  if (!text || text->size() > kMaxItemSize) return;
  store_format::Decoded decoded = store_format::decode(*text);
  if (!decoded.ok) return;  // the next save keeps it aside
  store_format::mergeLarger(entries_, decoded.entries);
  // What this page holds and the other lacks (its save raced this one's) is written back.
  store_format::Entries stored = decoded.entries;
  if (store_format::mergeLarger(stored, entries_)) save();
}

void LocalStorageStore::mergeStored() {
  if (std::optional<store_format::Entries> stored = readStored(nullptr))
    store_format::mergeLarger(entries_, *stored);
}

void LocalStorageStore::save() {
  writePending_ = true;
  if (damagedInPlace_ && !keepDamagedAside(std::string(damagedText_), "is still in the way"))
    return;
  // Another tab of the game may have saved since this one loaded or last heard of it.
  mergeStored();
  if (damagedInPlace_) return;
  const std::string text = store_format::encode(entries_);
  if (const std::string failure = storage_.write(item_, text); !failure.empty()) {
    warn("progress not saved to localStorage (" + failure +
         "); the game goes on and tries again at the next change");
    return;
  }
  writePending_ = false;
}

bool LocalStorageStore::saveIfPending() {
  if (writePending_) save();
  return !writePending_;
}

void LocalStorageStore::writeOutcome(bool committed, std::string_view message) {
  if (committed) {
    if (!damagedInPlace_) writePending_ = false;
    return;
  }
  writePending_ = true;
  warn("progress not saved (" + std::string(message) +
       "); the game goes on and tries again in a moment");
}

void LocalStorageStore::warn(std::string_view text) const {
  // Calling an empty std::function would throw.
  if (warn_) warn_(text);
}

}  // namespace fb
