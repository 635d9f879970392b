#include "platform/store/file_store.h"

#include <gtest/gtest.h>

#include "platform/store/data_dir.h"
#include "platform/store/memory_store.h"
#include "tests/store/fault_file_ops.h"
#include "tests/store/test_dir.h"

namespace fb {
namespace {

using test::FaultFileOps;
using test::Step;

class FileStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<FileStore> open(FileOps& ops = systemFileOps()) {
    return std::make_unique<FileStore>(
        file, [this](std::string_view w) { warnings.emplace_back(w); }, ops);
  }
  // Names in the store's folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      out.push_back(entry.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  test::TempDir dir;
  std::filesystem::path file = storeFileIn(dir.path() / "nested" / "fixbench");
  std::vector<std::string> warnings;
};

TEST_F(FileStoreTest, FirstStartIsEmptyAndQuietAndValuesPersist) {
  auto store = open();
  EXPECT_FALSE(store->has("Mobile"));
  EXPECT_EQ(store->get("Mobile", 42), 42);
  store->set("Mobile", 2);
  store->set("Mobile", 3);
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(store->writePending());

  auto again = open();
  EXPECT_TRUE(again->has("Mobile"));
  EXPECT_EQ(again->get("Mobile"), 3);
  EXPECT_EQ(names(), std::vector<std::string>{"store.txt"}) << "no temporary file is left behind";
}

TEST_F(FileStoreTest, KeysWithTrailingBlanksRoundTripExactly) {
  open()->set("Smart Watch ", 1);
  {
    auto store = open();
    store->set("Game Console ", 4);
    store->set("Smart Watch", 9);  // a different key
  }
  auto store = open();
  EXPECT_EQ(store->entries(), (std::vector<std::pair<std::string, int>>{
                                  {"Game Console ", 4}, {"Smart Watch", 9}, {"Smart Watch ", 1}}));
  EXPECT_FALSE(store->has("Game Console"));
}

TEST_F(FileStoreTest, DamagedFileIsKeptAsideEveryTimeUnderANewName) {
  std::filesystem::create_directories(file.parent_path());
  for (std::string damage : {"garbage one", "garbage two"}) {
    test::writeAll(file, damage);
    warnings.clear();
    auto store = open();
    EXPECT_TRUE(store->entries().empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("kept it as store.txt.damaged-"), std::string::npos) << warnings[0];
    store->set("Mobile", 2);
  }
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path() != file) copies.push_back(test::readAll(entry.path()));
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"garbage one", "garbage two"}));
  EXPECT_EQ(open()->get("Mobile"), 2);
}

TEST_F(FileStoreTest, UnreadableStoreIsMovedAsideToo) {
  std::filesystem::create_directories(file / "inside");  // a folder where the file belongs
  auto store = open();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
  store->set("Laptop", 3);
  EXPECT_EQ(open()->get("Laptop"), 3);
}

TEST_F(FileStoreTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
  std::filesystem::create_directories(file.parent_path());
  test::writeAll(file, "damaged");
  FaultFileOps ops;
  ops.failAlways(Step::MoveAside);
  auto store = open(ops);
  store->set("Mobile", 2);
  EXPECT_EQ(test::readAll(file), "damaged");
  EXPECT_TRUE(store->writePending());
  EXPECT_EQ(store->get("Mobile"), 2);
  EXPECT_EQ(warnings.size(), 2u);

  ops.stopFailing();
  store->set("Laptop", 3);  // the next change moves it and saves everything
  EXPECT_FALSE(store->writePending());
  auto again = open();
  EXPECT_EQ(again->get("Mobile"), 2);
  EXPECT_EQ(again->get("Laptop"), 3);
}

// Each step of a save fails in turn: the old file stays whole, the game goes on with the value
// in memory, and the next change saves everything.
TEST_F(FileStoreTest, EachFailingSaveStepKeepsTheOldFileAndIsRetried) {
  for (Step step : {Step::Create, Step::Write, Step::SyncFile, Step::Close, Step::Rename,
                    Step::SyncDirectory}) {
    SCOPED_TRACE(test::stepName(step));
    std::filesystem::remove_all(file.parent_path());
    open()->set("Smart Watch ", 1);
    std::string before = test::readAll(file);
    warnings.clear();

    FaultFileOps ops;
    auto store = open(ops);
    ops.failOnce(step);
    store->set("Mobile", 2);
    EXPECT_EQ(ops.failures(), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string("not saved (") + test::stepName(step)),
              std::string::npos)
        << warnings[0];
    EXPECT_TRUE(store->writePending());
    EXPECT_EQ(store->get("Mobile"), 2);
    if (step != Step::SyncDirectory) {  // there the new file is in place, just not yet durable
      EXPECT_EQ(test::readAll(file), before);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"store.txt"}) << "the temporary file is removed";

    store->set("Laptop", 3);
    EXPECT_FALSE(store->writePending());
    EXPECT_EQ(warnings.size(), 1u);
    auto again = open();
    EXPECT_EQ(again->entries(), (std::vector<std::pair<std::string, int>>{
                                    {"Laptop", 3}, {"Mobile", 2}, {"Smart Watch ", 1}}));
  }
}

TEST_F(FileStoreTest, KillBetweenWriteAndRenameLeavesTheOldValue) {
  open()->set("Mobile", 2);
  {
    FaultFileOps ops;
    ops.dieAt(Step::Rename);
    open(ops)->set("Mobile", 3);  // the temporary file is written and synced, then the process dies
  }
  std::filesystem::path temp = file;
  temp += ".tmp";
  ASSERT_TRUE(std::filesystem::exists(temp));
  warnings.clear();
  auto store = open();
  EXPECT_EQ(store->get("Mobile"), 2);
  EXPECT_TRUE(warnings.empty());
  store->set("Laptop", 3);  // the leftover temporary file is simply replaced
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(open()->get("Laptop"), 3);
}

TEST_F(FileStoreTest, ShortWritesStillSaveTheWholeFile) {
  FaultFileOps ops;
  ops.limitWrites(3);
  open(ops)->set("Game Console ", 4);
  EXPECT_EQ(open()->get("Game Console "), 4);
  EXPECT_TRUE(warnings.empty());
}

TEST(DataDir, FollowsXdgDataHomeThenHome) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(defaultDataDir(), "/data/fixbench");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/fixbench");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/fixbench");
  unsetenv("HOME");
  EXPECT_EQ(defaultDataDir(), "");
  if (!oldHome.empty()) setenv("HOME", oldHome.c_str(), 1);
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST(MemoryStore, GetWithDefaultHasAndSortedEntries) {
  MemoryStore store;
  EXPECT_EQ(store.get("HeadPhone", 5), 5);
  store.set("Mobile", 2);
  store.set("HeadPhone", 0);
  EXPECT_TRUE(store.has("HeadPhone"));
  EXPECT_EQ(store.get("HeadPhone", 5), 0);
  EXPECT_EQ(store.entries(),
            (std::vector<std::pair<std::string, int>>{{"HeadPhone", 0}, {"Mobile", 2}}));
}

}  // namespace
}  // namespace fb
