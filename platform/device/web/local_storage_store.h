#pragma once
// The web game's store: the whole store as one localStorage item in the desktop file's text
// format (with its checksum), rewritten at every change, so each write is all or nothing. A
// damaged item never stops the game: it is copied aside under a new name and play starts from
// defaults. A failed write keeps the value in memory and is tried again at the next change.
// Before each write the item is read again and merged (the larger value of every key), so two
// tabs of the game never erase each other's unlocks.
#include <cstddef>
#include <functional>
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
  // Another tab changed the item (the page's `storage` event): its values are merged in, the
  // larger of each key kept, so a later save of this tab keeps them.
  void takeInStored();

 private:
  void load();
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
