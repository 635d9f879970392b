#include "platform/store/file_store.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>

#include "platform/store/data_dir.h"
#include "platform/store/memory_store.h"
#include "tests/store/fault_file_ops.h"
#include "tests/store/test_dir.h"

namespace fb {
namespace {

using test::FaultFileOps;
using test::Step;

// GoogleTest builds a new fixture object for each test, so the folder, the path and the warnings
// start fresh. Stores from open() hold a callback that points back into the fixture and must not
// outlive it.
class FileStoreTest : public ::testing::Test {
 protected:
  // The ops object is passed by reference and tests go on changing it after the store is open.
  // Declare it before the store, so that it is destroyed after it.
  std::unique_ptr<FileStore> open(FileOps& ops = systemFileOps()) {
    // emplace_back builds a std::string from the view, so the text stays valid after the callback
    // returns.
    return std::make_unique<FileStore>(
        file, [this](std::string_view w) { warnings.emplace_back(w); }, ops);
  }
  // Names in the store's folder, sorted.
  std::vector<std::string> names() const {
    // Throws if the folder does not exist yet, so call it only after something has created it.
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      out.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no fixed order; sorting makes comparisons with a
    // literal list possible.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Must stay declared before file, whose initializer calls dir.path(): members are initialized in
  // order of declaration.
  test::TempDir dir;
  // The two inner folders do not exist at first. Tests that only call set() leave their creation
  // to the store; tests that plant something themselves must create the parent folder first.
  std::filesystem::path file = storeFileIn(dir.path() / "nested" / "fixbench");
  std::vector<std::string> warnings;
};

TEST_F(FileStoreTest, FirstStartIsEmptyAndQuietAndValuesPersist) {
  auto store = open();
  EXPECT_FALSE(store->has("Mobile"));
  // A missing key gives back the caller's default, and the get does not count as a change.
  EXPECT_EQ(store->get("Mobile", 42), 42);
  store->set("Mobile", 2);
  store->set("Mobile", 3);
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(store->writePending());

  // The first store is still alive here, so the value must have been written by set() itself and
  // not by a destructor.
  auto again = open();
  EXPECT_TRUE(again->has("Mobile"));
  EXPECT_EQ(again->get("Mobile"), 3);
  EXPECT_EQ(names(), std::vector<std::string>{"store.txt"}) << "no temporary file is left behind";
}

TEST_F(FileStoreTest, KeysWithTrailingBlanksRoundTripExactly) {
  // The temporary store is gone at the end of the statement, so the next open() can know the key
  // only from the file.
  open()->set("Smart Watch ", 1);
  {
    auto store = open();
    store->set("Game Console ", 4);
    store->set("Smart Watch", 9);  // a different key
  }
  auto store = open();
  // Entries come sorted by key. "Smart Watch" is a prefix of "Smart Watch " and so sorts before
  // it, whatever order they were set in.
  EXPECT_EQ(store->entries(), (std::vector<std::pair<std::string, int>>{
                                  {"Game Console ", 4}, {"Smart Watch", 9}, {"Smart Watch ", 1}}));
  EXPECT_FALSE(store->has("Game Console"));
}

// Two rounds are needed to show that the second copy does not replace the first. The set() at the
// end of round one writes a valid store, which writeAll then truncates and damages again.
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
    // Takes in everything except the store itself, so a stray temporary file would make the
    // comparison fail as well.
    if (entry.path() != file) copies.push_back(test::readAll(entry.path()));
  }
  std::sort(copies.begin(), copies.end());
  EXPECT_EQ(copies, (std::vector<std::string>{"garbage one", "garbage two"}));
  EXPECT_EQ(open()->get("Mobile"), 2);
}

// Whatever is not a regular file stands where the store belongs is left alone: never read,
// moved or replaced. Play goes on from defaults without saving.
TEST_F(FileStoreTest, SomethingOtherThanAFileIsNeverMovedOrReplaced) {
  struct Case {
    const char* kind;
    std::function<bool(const std::filesystem::path&)> make;  // false: cannot be made here
    std::filesystem::file_type type;
  };
  const std::vector<Case> cases = {
      {"folder",
       [](const std::filesystem::path& at) {
         // Creates the folder and a child in one call; a folder with something in it cannot be
         // deleted by a plain remove.
         std::filesystem::create_directories(at / "inside");
         return true;
       },
       std::filesystem::file_type::directory},
      {"FIFO", [](const std::filesystem::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; },
       std::filesystem::file_type::fifo},
      {"socket",
       [](const std::filesystem::path& at) {
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         if (at.native().size() >= sizeof address.sun_path) return false;
         std::strcpy(address.sun_path, at.c_str());
         // bind() creates the socket's node in the folder, and the node stays after the descriptor
         // is closed. That node is all the test needs.
         bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return bound;
       },
       std::filesystem::file_type::socket},
      // A copy of /dev/null's node; only root may make one.
      {"device",
       [](const std::filesystem::path& at) {
         return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       std::filesystem::file_type::character},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clears what the case before left, since mkfifo, bind and mknod all fail on a name that is
    // taken.
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    if (!c.make(file)) {
      // Goes on with the next kind instead of skipping the whole test, so the remaining kinds are
      // still checked.
      std::cout << "skipped: a " << c.kind << " cannot be made here\n";
      continue;
    }
    warnings.clear();
    auto store = open();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is not a regular file"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("progress is not saved"), std::string::npos) << warnings[0];
    EXPECT_TRUE(store->notSaving());
    store->set("Laptop", 3);
    EXPECT_EQ(store->get("Laptop"), 3) << "play goes on with the value in memory";
    EXPECT_EQ(warnings.size(), 1u) << "said once";
    // symlink_status looks at the node itself without following links. Had a save renamed a file
    // over it, the type would now be regular.
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), c.type);
    EXPECT_EQ(names(), std::vector<std::string>{"store.txt"}) << "nothing moved aside or written";
  }
  // The device itself, named directly.
  warnings.clear();
  // Run as root, a rename onto this path would replace the system's own device, hence the look at
  // its type after the set().
  FileStore devNull("/dev/null", [this](std::string_view w) { warnings.emplace_back(w); });
  devNull.set("Mobile", 2);
  EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("is not a regular file"), std::string::npos) << warnings[0];
}

// A read that fails says nothing about the file's contents: it stays where it is, byte for
// byte, and nothing is saved over it in this run.
TEST_F(FileStoreTest, AFailingReadLeavesTheFileWhereItIs) {
  // Each error code is paired with the C library's message for it, which the warning has to
  // contain.
  const std::vector<std::pair<std::errc, std::string>> cases = {
      {std::errc::too_many_files_open, "Too many open files"},
      {std::errc::permission_denied, "Permission denied"},
      {std::errc::io_error, "Input/output error"},
  };
  for (const auto& [error, text] : cases) {
    SCOPED_TRACE(text);
    std::filesystem::remove_all(file.parent_path());
    // Written through the normal file operations, so there is good progress on disk that the
    // failing start could lose.
    open()->set("Smart Watch ", 1);
    const std::string before = test::readAll(file);
    warnings.clear();

    FaultFileOps ops;
    // Has to be armed before open(), because the store reads its file while it is being
    // constructed.
    ops.failOnce(Step::Read, error);
    auto store = open(ops);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be read: " + text), std::string::npos) << warnings[0];
    // True before any change is made: the failed read alone turns saving off for this store. The
    // set() below then adds no second warning.
    EXPECT_TRUE(store->notSaving());
    store->set("Mobile", 2);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(test::readAll(file), before);
    EXPECT_EQ(names(), std::vector<std::string>{"store.txt"});
    EXPECT_EQ(open()->get("Smart Watch "), 1) << "the next start finds the progress again";
  }
}

// The same with the process really out of file handles.
TEST_F(FileStoreTest, RunningOutOfFileHandlesLosesNothing) {
  open()->set("Smart Watch ", 1);
  const std::string before = test::readAll(file);
  warnings.clear();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  std::vector<int> held;
  // Declared outside the block so that the store is destroyed only after the old limit is back.
  std::unique_ptr<FileStore> store;
  {
    rlimit few = old;
    // Only the soft limit is lowered; an unprivileged process may raise that again up to the hard
    // limit. A small number also keeps the loop below short.
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    // Opens /dev/null until open() returns -1, which takes up every free descriptor number below
    // 64. The store opened next finds none left.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
    store = open();
    store->set("Mobile", 2);
    // The handles and the limit are given back before the checks, because readAll and open() need
    // descriptors themselves.
    for (int fd : held) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
  }
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("Too many open files"), std::string::npos) << warnings[0];
  EXPECT_EQ(test::readAll(file), before);
  EXPECT_EQ(open()->get("Smart Watch "), 1);
}

// The folder cannot be made (under a regular file, under /proc): a warning, and play goes on.
TEST_F(FileStoreTest, AFolderThatCannotBeMadeStillLetsThePlayerPlay) {
  std::filesystem::create_directories(dir.path());
  test::writeAll(dir.path() / "plain-file", "x");
  for (const std::filesystem::path& at :
       {dir.path() / "plain-file" / "fixbench" / "store.txt",
        std::filesystem::path("/proc/fixbench-store-test/store.txt")}) {
    SCOPED_TRACE(at.string());
    warnings.clear();
    // Built directly because open() is tied to the fixture's own path.
    FileStore store(at, [this](std::string_view w) { warnings.emplace_back(w); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be made"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("progress is not saved"), std::string::npos) << warnings[0];
    store.set("Mobile", 2);
    EXPECT_EQ(store.get("Mobile"), 2);
    EXPECT_TRUE(store.notSaving());
    EXPECT_EQ(warnings.size(), 1u);
  }
}

// While the damaged text cannot be moved aside, a save would destroy the only copy of it. The
// store therefore holds changes in memory and tries the move again at the next change.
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
  // Counts the warnings from opening and from the blocked set() together, as the vector is not
  // cleared in between.
  EXPECT_EQ(warnings.size(), 2u);

  // The open store sees this at once, since it works through the same ops object.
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
  // Each round starts from a file holding "Smart Watch ", loses the save of "Mobile" to one
  // failing step, then sets "Laptop" with nothing failing. The file must end up with all three
  // keys.
  for (Step step : {Step::Create, Step::Write, Step::SyncFile, Step::Close, Step::Rename,
                    Step::SyncDirectory}) {
    SCOPED_TRACE(test::stepName(step));
    std::filesystem::remove_all(file.parent_path());
    open()->set("Smart Watch ", 1);
    std::string before = test::readAll(file);
    warnings.clear();

    FaultFileOps ops;
    auto store = open(ops);
    // Armed after open(), so the failure hits the save and not the loading of the file.
    ops.failOnce(step);
    store->set("Mobile", 2);
    // Proves that the save really reached this step, once, and was not started again within the
    // same set().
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
    // Still only the first warning: the save that catches up says nothing.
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
    // The death is played within the test process, which runs on afterwards and can look at the
    // folder as the next start would find it.
    open(ops)->set("Mobile", 3);  // the temporary file is written and synced, then the process dies
  }
  // The two names are the untouched store and the temporary file that never got renamed.
  ASSERT_EQ(names().size(), 2u) << "the temporary file is left behind";
  warnings.clear();
  auto store = open();
  EXPECT_EQ(store->get("Mobile"), 2);
  // A leftover temporary file is no damage, so the start stays quiet and the value is the one from
  // before the lost save.
  EXPECT_TRUE(warnings.empty());
  store->set("Laptop", 3);
  EXPECT_EQ(open()->get("Laptop"), 3);
}

// A temporary file whose writer is gone is cleared away at the next start; one that another
// running copy of the game is writing is left alone.
TEST_F(FileStoreTest, LeftoverTemporaryFilesOfDeadWritersAreRemoved) {
  open()->set("Mobile", 2);
  // A child that has ended and been waited for gives a process id that no longer exists. Without
  // waitpid it would remain a zombie, and its id would still count as taken.
  pid_t gone = ::fork();
  // _exit skips exit handlers and destructors, so the child neither flushes copied output nor
  // deletes the folder it shares with the parent.
  if (gone == 0) _exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = "store.txt.tmp-" + std::to_string(gone) + "-1";
  // The parent of the test process is certainly running and is not this process, so it can stand
  // for another copy of the game.
  const std::string alive = "store.txt.tmp-" + std::to_string(::getppid()) + "-7";
  test::writeAll(file.parent_path() / dead, "half a save");
  test::writeAll(file.parent_path() / alive, "a save under way");
  // The store is dropped at once: a start without any change is enough to clear the folder.
  open();
  EXPECT_EQ(names(), (std::vector<std::string>{"store.txt", alive}));
}

// Names planted where the temporary file goes (links to another file, the very name the next
// save would pick) are never followed or written over.
TEST_F(FileStoreTest, TheTemporaryFileNeverFollowsALink) {
  std::filesystem::create_directories(file.parent_path());
  const std::filesystem::path victim = dir.path() / "victim.txt";
  test::writeAll(victim, "not the store's");
  // Temporary names carry the writer's process id and a number, so the test can plant links under
  // names from its own process.
  const std::string pid = std::to_string(::getpid());
  for (const std::string& name : {std::string("store.txt.tmp"), "store.txt.tmp-" + pid + "-1",
                                  "store.txt.tmp-" + pid + "-2"}) {
    std::filesystem::create_symlink(victim, file.parent_path() / name);
  }
  auto store = open();
  store->set("Mobile", 2);
  store->set("Mobile", 3);
  // warnings[0] is evaluated only if the check fails, as GoogleTest runs the streamed part just
  // then. With an empty vector it is never touched.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(test::readAll(victim), "not the store's");
  EXPECT_EQ(open()->get("Mobile"), 3);
  // Shows that no planted link was renamed into the store's place.
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

// A store file that is a link stays one: saves replace the file it points to, in its folder.
TEST_F(FileStoreTest, AStoreThatIsALinkKeepsPointingWhereItPointed) {
  // The relative link below is resolved from the folder that holds it: from nested/fixbench,
  // ../../synced/progress.txt leads up to the temporary folder and down to this same file.
  const std::filesystem::path elsewhere = dir.path() / "synced" / "progress.txt";
  struct Case {
    const char* kind;
    std::filesystem::path linkTo;
    bool targetExists;
  };
  for (const Case& c :
       {Case{"absolute", elsewhere, true}, Case{"relative", "../../synced/progress.txt", true},
        Case{"to a file not made yet", elsewhere, false}}) {
    SCOPED_TRACE(c.kind);
    // Removes the temporary folder itself, which create_directories then makes again under the
    // same name, so cleanup by path still works.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directories(elsewhere.parent_path());
    if (c.targetExists) test::writeAll(elsewhere, store_format::encode({{"Smart Watch ", 1}}));
    std::filesystem::create_symlink(c.linkTo, file);
    warnings.clear();
    auto store = open();
    // A link whose target does not exist counts as a first start: the default 0 comes back and
    // nothing is warned about.
    EXPECT_EQ(store->get("Smart Watch "), c.targetExists ? 1 : 0);
    store->set("Mobile", 2);
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // read_symlink returns the link's text as it was written, so a relative link must still be
    // relative after the save.
    EXPECT_EQ(std::filesystem::read_symlink(file), c.linkTo);
    EXPECT_EQ(open()->get("Mobile"), 2);
    // Opened by the target's own path, to show that the value landed in that file.
    EXPECT_EQ(FileStore(elsewhere, {}).get("Mobile"), 2);
    EXPECT_EQ(names(), std::vector<std::string>{"store.txt"});
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside the target";
  }
}

// Four copies of the game saving to one store at once: every save lands whole, none fails.
TEST_F(FileStoreTest, SeveralCopiesSavingAtOnceNeverFail) {
  open()->set("Mobile", 0);
  std::vector<pid_t> copies;
  for (int copy = 0; copy < 4; ++copy) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool warned = false;
      FileStore store(file, [&](std::string_view) { warned = true; });
      for (int i = 0; i < 200 && !warned; ++i) store.set("Copy " + std::to_string(copy), i);
      _exit(warned ? 1 : 0);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy saw a failing save";
  }
  auto store = open();
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_TRUE(store->has("Mobile"));
  for (int copy = 0; copy < 4; ++copy) {
    EXPECT_EQ(store->get("Copy " + std::to_string(copy), -1), 199)
        << "another copy's save wrote over copy " << copy << "'s last value";
  }
  EXPECT_EQ(names(), std::vector<std::string>{"store.txt"});
}

// Two copies of the game, both started before either saved: each save merges what the other
// stored, the larger value of every key, so neither unlock is lost and none goes back.
TEST_F(FileStoreTest, CopiesStartedTogetherKeepEachOthersUnlocks) {
  open()->set("Mobile", 2);
  auto first = open();
  auto second = open();
  first->set("Laptop", 3);
  second->set("Game Console ", 4);
  second->set("Mobile", 1);  // an older value never replaces a newer one
  EXPECT_EQ(second->get("Laptop"), 3) << "what the other copy saved is taken in";
  EXPECT_EQ(open()->entries(), (std::vector<std::pair<std::string, int>>{
                                   {"Game Console ", 4}, {"Laptop", 3}, {"Mobile", 2}}));
  EXPECT_TRUE(warnings.empty());
}

// The data folder removed while the game runs is made again by the next save.
TEST_F(FileStoreTest, AFolderRemovedWhileRunningIsMadeAgain) {
  auto store = open();
  store->set("Mobile", 2);
  std::filesystem::remove_all(dir.path() / "nested");
  store->set("Laptop", 3);
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_FALSE(store->notSaving());
  EXPECT_EQ(open()->get("Laptop"), 3);
}

// A save that fails is what the front ends tell the player about.
TEST_F(FileStoreTest, NotSavingIsKnownWhileSavesFail) {
  FaultFileOps ops;
  auto store = open(ops);
  // The answer follows the latest save: false on a clean start, true after the failed write, false
  // again once a save succeeds.
  EXPECT_FALSE(store->notSaving());
  ops.failAlways(Step::Write);
  store->set("Mobile", 2);
  EXPECT_TRUE(store->notSaving());
  ops.stopFailing();
  store->set("Mobile", 3);
  EXPECT_FALSE(store->notSaving());
}

// A game that ends right after a failed save has no next change to save it: it asks for the
// save again on its way out, and the last value reaches the file.
TEST_F(FileStoreTest, AFailedSaveIsTriedAgainOnTheWayOut) {
  FaultFileOps ops;
  auto store = open(ops);
  EXPECT_TRUE(store->saveIfPending()) << "nothing to save";
  EXPECT_EQ(ops.failures(), 0);

  ops.failAlways(Step::Rename);
  store->set("Mobile", 2);
  // A second failure leaves the change pending, so the call can be repeated.
  EXPECT_FALSE(store->saveIfPending()) << "the disk still refuses";
  EXPECT_TRUE(store->writePending());

  ops.stopFailing();
  // Saves without any new set(), which is what a game on its way out relies on.
  EXPECT_TRUE(store->saveIfPending());
  EXPECT_FALSE(store->writePending());
  EXPECT_EQ(open()->get("Mobile"), 2);
}

// A store right at the size limit loads, and saves again.
TEST_F(FileStoreTest, AStoreAtTheSizeLimitLoadsAndSavesAgain) {
  std::filesystem::create_directories(file.parent_path());
  store_format::Entries entries{{"Mobile", 2}};
  const std::size_t base = store_format::encode(entries).size();
  entries["Padding"] = 1;
  const std::size_t withPad = store_format::encode(entries).size();
  entries.erase("Padding");
  // Solves for the key length that fills the file exactly. The line "Padding=1" with its line
  // break costs withPad - base = 10 bytes, 7 for the key and 3 for the rest. A key of length L
  // thus adds L + 3 bytes, and L must be kMaxFileSize - base - 10 + 7. The letter P is stored
  // unescaped, one byte each.
  entries[std::string(FileStore::kMaxFileSize - base - (withPad - base) + 7, 'P')] = 1;
  const std::string bytes = store_format::encode(entries);
  // Guards the arithmetic above: one byte less would no longer test the limit itself.
  ASSERT_EQ(bytes.size(), FileStore::kMaxFileSize);
  test::writeAll(file, bytes);
  auto store = open();
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  // 2 becomes 3, still one digit, so the new file is again exactly at the limit.
  store->set("Mobile", 3);
  EXPECT_FALSE(store->notSaving());
  EXPECT_EQ(open()->get("Mobile"), 3);
}

TEST_F(FileStoreTest, ShortWritesStillSaveTheWholeFile) {
  FaultFileOps ops;
  ops.limitWrites(3);
  // The line for this key, Game%20Console%20=4 with its line break, is 20 bytes by itself, so the
  // save has to carry on over many short writes.
  open(ops)->set("Game Console ", 4);
  EXPECT_EQ(open()->get("Game Console "), 4);
  EXPECT_TRUE(warnings.empty());
}

TEST(DataDir, FollowsXdgDataHomeThenHome) {
  // Copied into strings because later setenv calls may invalidate the pointers that getenv
  // returned.
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(defaultDataDir(), "/data/fixbench");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require, and HOME decides
  // instead.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/fixbench");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir(), "/home/player/.local/share/fixbench");
  // With neither variable there is no folder to name, and the result is an empty path.
  unsetenv("HOME");
  EXPECT_EQ(defaultDataDir(), "");
  // Both variables are unset by now, so one that was absent before the test simply stays absent.
  if (!oldHome.empty()) setenv("HOME", oldHome.c_str(), 1);
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST(MemoryStore, GetWithDefaultHasAndSortedEntries) {
  MemoryStore store;
  EXPECT_EQ(store.get("HeadPhone", 5), 5);
  store.set("Mobile", 2);
  store.set("HeadPhone", 0);
  EXPECT_TRUE(store.has("HeadPhone"));
  // A stored 0 is a value like any other and must not be mistaken for a missing key, which would
  // give 5.
  EXPECT_EQ(store.get("HeadPhone", 5), 0);
  // Sorted by key, not by time of insertion: "HeadPhone" was set last and comes first.
  EXPECT_EQ(store.entries(),
            (std::vector<std::pair<std::string, int>>{{"HeadPhone", 0}, {"Mobile", 2}}));
}

}  // namespace
}  // namespace fb
