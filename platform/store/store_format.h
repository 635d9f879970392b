#pragma once
// The store file's text format, version 1:
//
//   fixbench-store 1
//   Game%20Console%20=4
//   Mobile=2
//   crc32 8c736521
//
// One "key=value" line per entry, sorted by key. A key is kept byte for byte: every byte outside
// the printable ASCII range, and '%' and '=', is written as %XX, so keys with blanks (even
// trailing ones), line breaks or any other byte survive. The last line is the CRC-32 of every
// byte before it, so a truncated or bit-flipped file is recognised as damaged, not half-read.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace fb::store_format {

using Entries = std::map<std::string, int, std::less<>>;

inline constexpr std::string_view kHeader = "fixbench-store 1\n";

std::string encode(const Entries& entries);

struct Decoded {
  bool ok = false;
  Entries entries;
  std::string error;  // why the text was refused, when !ok
};
Decoded decode(std::string_view text);

// Takes into `into` every entry of `stored` that it lacks or holds a smaller value for. Every
// key the game writes only grows (a first-start flag, unlock values), so two copies of the game
// saving to one store keep each other's progress by merging what is stored before each write.
// True when `into` changed.
bool mergeLarger(Entries& into, const Entries& stored);

// Building blocks, public so tests can write files that are well-formed but wrong.
std::string escapeKey(std::string_view key);
std::uint32_t crc32(std::string_view bytes);
// The trailer line that seals `body` (everything before it).
std::string checksumLine(std::string_view body);

}  // namespace fb::store_format
