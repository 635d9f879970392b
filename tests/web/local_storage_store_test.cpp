#include "platform/device/web/local_storage_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/store/store_format.h"
#include "tests/web/fake_storage.h"

namespace fb {
namespace {

// Must match the key the store itself uses, since the tests plant and read the item under this
// name.
constexpr const char* kItem = "fixbench.store";

class LocalStorageStoreTest : public ::testing::Test {
 protected:
  // The store works on the fixture's storage and warnings, so later changes to the failure
  // switches reach stores that are already open.
  LocalStorageStore open() {
    return LocalStorageStore(storage, [this](std::string_view w) { warnings.emplace_back(w); });
  }
  std::vector<std::string> asideItems() const {
    std::vector<std::string> out;
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test.
    for (const auto& [key, value] : storage.items)
      if (key.rfind(std::string(kItem) + ".damaged-", 0) == 0) out.push_back(key);
    return out;
  }

  test::FakeStorage storage;
  std::vector<std::string> warnings;
};

TEST_F(LocalStorageStoreTest, FirstStartIsQuietAndEveryChangeIsWrittenWhole) {
  {
    LocalStorageStore store = open();
    EXPECT_FALSE(store.has("Mobile"));
    store.set("Smart Watch ", 1);  // a key that ends in a blank
    store.set("Mobile", 2);
    EXPECT_EQ(storage.writes, 2);
  }
  EXPECT_TRUE(warnings.empty());
  const store_format::Decoded saved = store_format::decode(storage.items.at(kItem));
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.entries, (store_format::Entries{{"Mobile", 2}, {"Smart Watch ", 1}}));

  LocalStorageStore again = open();
  EXPECT_EQ(again.get("Smart Watch "), 1);
  EXPECT_FALSE(again.has("Smart Watch"));
  EXPECT_EQ(again.get("Mobile"), 2);
}

// Two tabs of the game on one site: each save merges what the other stored, and the page's
// `storage` event brings the other tab's unlocks in before this one saves.
TEST_F(LocalStorageStoreTest, TwoTabsKeepEachOthersUnlocks) {
  LocalStorageStore first = open();
  LocalStorageStore second = open();
  first.set("Mobile", 2);
  second.set("Laptop", 3);
  second.set("Mobile", 1);  // an older value never replaces a newer one
  first.takeInStored();
  EXPECT_EQ(first.get("Laptop"), 3);
  EXPECT_EQ(open().entries(),
            (std::vector<std::pair<std::string, int>>{{"Laptop", 3}, {"Mobile", 2}}));

  // A save that raced the event: what this tab holds and the stored one lacks is written back.
  storage.items[kItem] = store_format::encode({{"Laptop", 3}});
  first.takeInStored();
  EXPECT_EQ(open().get("Mobile"), 2);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(LocalStorageStoreTest, DamagedItemIsKeptAsideUnderANewNameEachTime) {
  // Two cases are cut from this text. Replacing its last three characters puts 00 in place of the
  // final checksum digits and keeps the length. Half of its 41 bytes is 20, which ends inside
  // "Mobile" and loses the checksum line.
  const std::string valid = store_format::encode({{"Mobile", 1}});
  // One byte over the limit, the smallest size that is too large.
  const std::string tooLarge(LocalStorageStore::kMaxItemSize + 1, 'x');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"garbage", "not a store at all"},
      {"bad checksum", valid.substr(0, valid.size() - 3) + "00\n"},
      {"cut short", valid.substr(0, valid.size() / 2)},
      {"too large", tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    storage.items[kItem] = c.text;
    warnings.clear();
    // Copies from earlier rounds stay in the storage, so the new one is found by comparing the
    // names before and after.
    const std::vector<std::string> asideBefore = asideItems();

    LocalStorageStore store = open();
    EXPECT_FALSE(store.has("Mobile"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept it as fixbench.store.damaged-"), std::string::npos)
        << warnings[0];
    const std::vector<std::string> asideAfter = asideItems();
    ASSERT_EQ(asideAfter.size(), asideBefore.size() + 1) << "an earlier copy was overwritten";
    for (const std::string& name : asideAfter) {
      if (std::find(asideBefore.begin(), asideBefore.end(), name) == asideBefore.end()) {
        EXPECT_EQ(storage.items.at(name), c.text) << name << " holds what was damaged";
      }
    }
    // The damaged item is moved, not just copied: its old place is empty until the next save.
    EXPECT_EQ(storage.items.count(kItem), 0u);

    store.set("Laptop", 1);  // play goes on and saves as usual
    EXPECT_TRUE(store_format::decode(storage.items.at(kItem)).ok);
  }
}

TEST_F(LocalStorageStoreTest, FailedWritesAreReportedKeptInMemoryAndRetried) {
  LocalStorageStore store = open();
  storage.failWrites = true;
  store.set("Mobile", 1);
  store.set("Laptop", 1);
  EXPECT_EQ(store.get("Mobile"), 1);
  EXPECT_TRUE(store.writePending());
  // Each of the two failed changes gives its own warning.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("progress not saved to localStorage (QuotaExceededError"),
            std::string::npos)
      << warnings[0];

  storage.failWrites = false;
  // A save writes all the values in memory, so this one change also carries "Mobile" and "Laptop"
  // into the item.
  store.set("HeadPhone", 1);
  EXPECT_FALSE(store.writePending());
  const store_format::Decoded saved = store_format::decode(storage.items.at(kItem));
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.entries.size(), 3u) << "the values that failed before are saved now too";
}

// Unlike the file store, which stops saving after a failed read, this store still tries to write
// when something changes.
TEST_F(LocalStorageStoreTest, UnreadableStorageStartsFromDefaultsAndStillTriesToSave) {
  storage.items[kItem] = store_format::encode({{"Mobile", 1}});
  storage.failReads = true;
  LocalStorageStore store = open();
  EXPECT_FALSE(store.has("Mobile"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("localStorage cannot be read (SecurityError"), std::string::npos);
  store.set("Laptop", 1);
  EXPECT_EQ(storage.writes, 1);
}

TEST_F(LocalStorageStoreTest, DamagedItemThatCannotBeKeptAsideIsNeverOverwritten) {
  storage.items[kItem] = "damaged";
  storage.failWrites = true;
  // The fake refuses removals as well as writes in this state, so the damaged text can be neither
  // copied nor cleared.
  LocalStorageStore store = open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("nothing is saved until it can"), std::string::npos) << warnings[0];

  storage.failWrites = false;
  storage.writes = 0;
  // The storage works again: the next change first keeps the damaged text aside, then saves.
  store.set("Mobile", 1);
  // After one change there are two items: the new store under the usual name and the old text
  // beside it.
  EXPECT_EQ(storage.items.count(kItem), 1u);
  ASSERT_EQ(asideItems().size(), 1u);
  EXPECT_EQ(storage.items.at(asideItems()[0]), "damaged");
  EXPECT_EQ(store_format::decode(storage.items.at(kItem)).entries.at("Mobile"), 1);
}

// A damaged value too large to be a store that the full quota will not let be copied aside is
// dropped: kept, it would stop every save on the site for ever. A small one is still kept.
TEST_F(LocalStorageStoreTest, DamagedValueTooLargeToKeepAsideIsDropped) {
  storage.items[kItem] = std::string(4 << 20, 'x');
  storage.failWrites = true;
  storage.removesWhenFull = true;
  LocalStorageStore store = open();
  EXPECT_EQ(storage.items.count(kItem), 0u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("was dropped"), std::string::npos) << warnings[0];

  storage.failWrites = false;
  store.set("Mobile", 2);
  EXPECT_EQ(store_format::decode(storage.items.at(kItem)).entries.at("Mobile"), 2);
}

// Saves that fail (at once, or later as IndexedDB reports) are tried again without waiting for
// the next change; the store says it is not saving until one reaches the storage.
TEST_F(LocalStorageStoreTest, AFailedSaveIsTriedAgainWhenAsked) {
  LocalStorageStore store = open();
  storage.failWrites = true;
  store.set("Mobile", 2);
  EXPECT_TRUE(store.notSaving());
  EXPECT_FALSE(store.saveIfPending()) << "still full";
  storage.failWrites = false;
  EXPECT_TRUE(store.saveIfPending()) << "room again";
  EXPECT_FALSE(store.notSaving());
  EXPECT_EQ(open().get("Mobile"), 2);

  store.writeOutcome(false, "QuotaExceededError: the disk is full");
  EXPECT_TRUE(store.notSaving());
  EXPECT_TRUE(store.saveIfPending());
  store.writeOutcome(true, "");
  EXPECT_FALSE(store.notSaving());
}

}  // namespace
}  // namespace fb
