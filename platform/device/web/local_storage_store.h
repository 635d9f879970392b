#pragma once
// The web game's store: the whole store as one item (in IndexedDB, or localStorage where there
// is none) in the desktop file's text format (with its checksum), rewritten at every change, so
// each write is all or nothing. A damaged item never stops the game: it is copied aside under a
// new name and play starts from defaults; one too large to be a store, that cannot be copied
// aside, is dropped, since otherwise nothing could ever be saved again. A failed write keeps the
// value in memory and is tried again at the next change. Before each write the item is read again
// and merged (the larger value of every key), so two tabs of the game never erase each other's
// unlocks.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/web/key_value_storage.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/store/store_format.h"

namespace fb {

class LocalStorageStore : public MemoryStore {
 public:
  using Warn = std::function<void(std::string_view)>;

  static constexpr std::string_view kDefaultItem = "fixbench.store";
  // The store is a few hundred bytes; anything past this is damaged.
  static constexpr std::size_t kMaxItemSize = 1 << 20;

  // Loads the item now. `storage` must outlive the store; `warn` receives every warning.
  LocalStorageStore(KeyValueStorage& storage, Warn warn,
                    std::string item = std::string(kDefaultItem));

  const std::string& item() const { return item_; }
  // True while the values in memory have not reached the storage.
  bool writePending() const { return writePending_; }
  // True when progress is not being kept: the last save failed, or a damaged item is in the way.
  bool notSaving() const { return writePending_; }
  // Saves again when the last save failed, rather than at the next change: room may have come
  // back, and the page may be about to close. False while values are still not saved.
  bool saveIfPending();
  // The outcome of a write that the storage reports later (IndexedDB): a failure is what a
  // failed write at once would have been; a commit means everything in memory is stored.
  void writeOutcome(bool committed, std::string_view message);
  // Another tab changed the item (the page's `storage` event): its values are merged in, the
  // larger of each key kept, so a later save of this tab keeps them.
  void takeInStored();

 private:
  void load();
  // What the storage holds now; nullopt when nothing usable is there (a damaged item is kept
  // aside, and *error says why it could not be read at all).
  std::optional<store_format::Entries> readStored(std::string* error);
  bool keepDamagedAside(std::string_view text, std::string_view reason);
  std::string freeAsideName();  // "<item>.damaged-<UTC time>-<n>", n from 1 up
  void changed() override { save(); }
  void mergeStored();
  void save();
  void warn(std::string_view text) const;

  KeyValueStorage& storage_;
  Warn warn_;
  std::string item_;
  bool writePending_ = false;
  // The damaged text could not be copied aside; it is not overwritten until it has been.
  std::string damagedText_;
  bool damagedInPlace_ = false;
};

}  // namespace fb
