#include "platform/store/store_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace fb::store_format {
namespace {

TEST(StoreFormat, AnyKeyAndValueRoundTrip) {
  Entries entries = {
      {"Smart Watch ", 1},   {"Smart Watch", -7},
      {"Game Console ", 4},  {"", 0},
      {" lead", 9},          {"a=b%c", 3},
      {"line\nbreak\r", 5},  {std::string("nul\0x", 5), 6},
      {"\xff\xfe", INT_MAX}, {"tab\tkey", INT_MIN},
  };
  std::string text = encode(entries);
  Decoded decoded = decode(text);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.entries, entries);
  // One line per entry plus header and checksum: no key leaks a line break.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(entries.size()) + 2);
  EXPECT_NE(text.find("Smart%20Watch%20=1\n"), std::string::npos);
}

// Files whose checksum is right but whose content is not: a bug or a hand edit, not bit rot.
TEST(StoreFormat, SealedButMalformedContentIsRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fixbench-store 2\nMobile=2\n", "unknown format"},
      {"fixbench-store 1\nMobile=2\nMobile=3\n", "appears twice"},
      {"fixbench-store 1\nMobile=\n", "malformed value"},
      {"fixbench-store 1\nMobile=+2\n", "malformed value"},
      {"fixbench-store 1\nMobile=2x\n", "malformed value"},
      {"fixbench-store 1\nMobile=99999999999\n", "malformed value"},
      {"fixbench-store 1\nMobile 2\n", "without '='"},
      {"fixbench-store 1\nSmart Watch =1\n", "malformed key"},
      {"fixbench-store 1\nSmart%2=1\n", "malformed key"},
      {"fixbench-store 1\nSmart%2g=1\n", "malformed key"},
      {"fixbench-store 1\nSmart%20Watch%20=1", "unterminated"},
  };
  for (const auto& [body, reason] : cases) {
    Decoded decoded = decode(body + checksumLine(body));
    EXPECT_FALSE(decoded.ok) << body;
    EXPECT_NE(decoded.error.find(reason), std::string::npos) << body << " -> " << decoded.error;
  }
}

TEST(StoreFormat, ChecksumIsStandardCrc32) {
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);  // the usual check value
  EXPECT_EQ(checksumLine("123456789"), "crc32 cbf43926\n");
}

}  // namespace
}  // namespace fb::store_format
