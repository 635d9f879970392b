// A generated corpus of damaged store files: every one is kept aside untouched with a warning,
// and play starts from defaults.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <set>

#include "platform/store/data_dir.h"
#include "platform/store/file_store.h"
#include "tests/store/test_dir.h"

namespace fb {
namespace {

// Builds 107 or 108 broken store files from one seed and opens a FileStore on each. makeCorpus
// spoils files from validFile or makes up bytes, writeCase puts one case into a fresh folder, and
// the test checks the warning, the file kept aside and a later save. The random numbers are drawn
// in a fixed order, so a seed repeats the same corpus, and a new draw in the middle changes the
// cases after it.
struct Damaged {
  std::string kind;
  std::string bytes;
  std::uint64_t sparseSize = 0;  // when set, a sparse file of this size instead of `bytes`
};

std::string validFile(std::mt19937& rng) {
  const char* keys[] = {"AdsPopUp", "ConsentSet",    "Smart Watch ", "Mobile",
                        "Laptop",   "Game Console ", "HeadPhone",    "Drone Camera"};
  store_format::Entries entries;
  for (const char* key : keys) {
    if (rng() % 3 != 0) entries[key] = static_cast<int>(rng() % 7);
  }
  // Not 0, the value get() gives for a missing key, so the test can tell a loaded file from
  // defaults.
  entries["Mobile"] = 2;  // never empty
  return store_format::encode(entries);
}

std::vector<Damaged> makeCorpus(unsigned seed) {
  std::mt19937 rng(seed);
  // Gives 0 to n - 1; n must not be 0.
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<Damaged> corpus;

  corpus.push_back({"zero bytes", ""});
  for (int i = 0; i < 30; ++i) {
    std::string file = validFile(rng);
    // Keeps 1 to size - 1 bytes, so the result is neither empty nor the whole file.
    corpus.push_back({"truncated", file.substr(0, 1 + below(file.size() - 1))});
  }
  for (int i = 0; i < 10; ++i) {
    corpus.push_back({"all NUL", std::string(1 + below(4096), '\0')});
  }
  for (int i = 0; i < 10; ++i) {  // a run of NULs over part of a file, as after a lost write
    std::string file = validFile(rng);
    std::size_t from = below(file.size());
    // The run ends inside the file: with 50 bytes and from = 40 it is 1 to 10 long.
    std::size_t count = 1 + below(file.size() - from);
    file.replace(from, count, count, '\0');
    corpus.push_back({"NUL run", file});
  }
  for (int i = 0; i < 40; ++i) {  // 1 to 8 distinct bits flipped
    std::string file = validFile(rng);
    std::set<std::size_t> bits;
    // A set, because flipping the same bit twice would restore it.
    std::size_t flips = 1 + below(8);
    while (bits.size() < flips) bits.insert(below(file.size() * 8));
    // Bit 19 is in byte 2 (19 / 8) under the mask 1 << 3.
    for (std::size_t bit : bits)
      file[bit / 8] = static_cast<char>(file[bit / 8] ^ (1 << (bit % 8)));
    corpus.push_back({"bit-flipped", file});
  }
  for (int i = 0; i < 10; ++i) {
    std::string noise(1 + below(2048), '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    corpus.push_back({"random bytes", noise});
  }
  {
    std::string file = validFile(rng);
    corpus.push_back({"appended text", file + "Laptop=3\n"});
    corpus.push_back({"doubled", file + file});
    corpus.push_back({"missing newline", file.substr(0, file.size() - 1)});
    std::string upper = file;
    // The last 9 bytes are the 8 checksum digits and the newline, which is left alone.
    for (std::size_t i = upper.size() - 9; i < upper.size() - 1; ++i) {
      if (upper[i] >= 'a' && upper[i] <= 'f') upper[i] = static_cast<char>(upper[i] - 32);
    }
    // A checksum without the letters a to f has no upper case form; the file would still be valid,
    // so it is left out.
    if (upper != file) corpus.push_back({"checksum in upper case", upper});
  }
  // Huge: just over the limit (valid-looking lines), many megabytes, and a sparse 4 GiB file
  // that would exhaust memory if it were read whole.
  std::string big(store_format::kHeader);
  while (big.size() <= FileStore::kMaxFileSize) big += "Mobile=2\n";
  corpus.push_back({"just over the limit", big});
  corpus.push_back({"16 MiB", std::string(16u << 20, 'x')});
  corpus.push_back({"sparse 4 GiB", "", std::uint64_t{4} << 30});
  return corpus;
}

void writeCase(const std::filesystem::path& file, const Damaged& c) {
  if (c.sparseSize == 0) {
    test::writeAll(file, c.bytes);
    return;
  }
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  // Sets the length without writing data, so the 4 GiB take up hardly any disk space.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(c.sparseSize)), 0);
  ::close(fd);
}

TEST(DamagedStoreCorpus, EveryDamagedFileIsKeptAsideAndPlayStartsFromDefaults) {
  unsigned seed = test::testSeed();
  std::cout << "damaged store corpus seed " << seed << " (replay with FB_TEST_SEED)\n";
  RecordProperty("seed", std::to_string(seed));
  std::vector<Damaged> corpus = makeCorpus(seed);
  ASSERT_GE(corpus.size(), 100u);

  for (std::size_t i = 0; i < corpus.size(); ++i) {
    const Damaged& c = corpus[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": " + c.kind);
    test::TempDir dir;
    std::filesystem::path file = storeFileIn(dir.path());
    writeCase(file, c);

    std::vector<std::string> warnings;
    auto warn = [&](std::string_view w) { warnings.emplace_back(w); };
    FileStore store(file, warn);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.get("Mobile"), 0);
    // Stops here on failure, because the next line reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("kept it as store.txt.damaged-"), std::string::npos) << warnings[0];

    std::vector<std::string> names = dir.names();
    // Just the kept file: the damaged one was moved, not copied, and no new store exists before
    // the first save.
    ASSERT_EQ(names.size(), 1u);
    std::filesystem::path aside = dir.path() / names[0];
    if (c.sparseSize) {
      // Only the size is compared, as reading the file back would need 4 GiB of memory.
      EXPECT_EQ(std::filesystem::file_size(aside), c.sparseSize);
    } else {
      EXPECT_EQ(test::readAll(aside), c.bytes) << "kept byte for byte";
    }

    store.set("Laptop", 3);  // and play goes on saving normally
    EXPECT_EQ(warnings.size(), 1u);
    // A second store reads the file while the first is still open, so set() itself must have
    // written the value.
    EXPECT_EQ(FileStore(file, warn).get("Laptop"), 3);
  }
}

}  // namespace
}  // namespace fb
