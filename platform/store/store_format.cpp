/*
 * Turns a map of integers into checksummed text and back. encode writes the header, one escaped
 * line per entry in map order and a trailer computed over both; decode cuts the trailer off first,
 * checks its CRC, then the header, then line by line, and stops at the first fault with a reason.
 * Writer and reader share needsEscape, so a byte the writer would have escaped is refused when it
 * arrives raw.
 */
#include "platform/store/store_format.h"

#include <charconv>
#include <cstdio>

namespace fb::store_format {
namespace {

constexpr std::string_view kChecksumLabel = "crc32 ";
// 6 + 8 + 1 = 15 bytes: label, eight digits, line break. The fixed size lets decode cut the
// trailer off by length, without searching for it.
constexpr std::size_t kChecksumLineSize = kChecksumLabel.size() + 8 + 1;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Escaping '=' makes the first '=' in a line the separator. The argument is unsigned so that bytes
// from 0x80 up land in the upper range instead of comparing as negative.
bool needsEscape(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '%' || c == '=';
}

int hexValue(char c, bool upper) {
  if (c >= '0' && c <= '9') return c - '0';
  char first = upper ? 'A' : 'a';
  if (c >= first && c <= first + 5) return c - first + 10;
  return -1;
}

bool unescapeKey(std::string_view text, std::string& key) {
  key.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      if (needsEscape(c)) return false;
      key += static_cast<char>(c);
      continue;
    }
    // A '%' needs two characters after it, so at least three must remain from here.
    if (text.size() - i < 3) return false;
    int high = hexValue(text[i + 1], true);
    int low = hexValue(text[i + 2], true);
    if (high < 0 || low < 0) return false;
    key += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

Decoded refuse(std::string error) {
  Decoded d;
  d.error = std::move(error);
  return d;
}

}  // namespace

std::string escapeKey(std::string_view key) {
  std::string out;
  for (char ch : key) {
    auto c = static_cast<unsigned char>(ch);
    if (needsEscape(c)) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::uint32_t crc32(std::string_view bytes) {
  // Bitwise CRC-32 (IEEE 802.3); the file is a few hundred bytes, a table would buy nothing.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    // The inner term is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string checksumLine(std::string_view body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc32(body)));
  return std::string(kChecksumLabel) + hex + "\n";
}

// With `into` {a=3} and `stored` {a=5, b=0} the result is {a=5, b=0}. A key that was lacking
// counts as a change even when its value is 0.
bool mergeLarger(Entries& into, const Entries& stored) {
  bool changed = false;
  for (const auto& [key, value] : stored) {
    auto [it, added] = into.try_emplace(key, value);
    if (added || it->second < value) {
      it->second = value;
      changed = true;
    }
  }
  return changed;
}

std::string encode(const Entries& entries) {
  std::string body(kHeader);
  for (const auto& [key, value] : entries) {
    body += escapeKey(key);
    body += '=';
    body += std::to_string(value);
    body += '\n';
  }
  return body + checksumLine(body);
}

Decoded decode(std::string_view text) {
  // Also keeps the subtraction below from wrapping round; the shortest text accepted is 17 + 15 =
  // 32 bytes, an empty store.
  if (text.size() < kHeader.size() + kChecksumLineSize) return refuse("too short");
  std::string_view body = text.substr(0, text.size() - kChecksumLineSize);
  std::string_view trailer = text.substr(body.size());
  if (trailer.substr(0, kChecksumLabel.size()) != kChecksumLabel || trailer.back() != '\n') {
    return refuse("no checksum line at the end");
  }
  std::uint32_t stored = 0;
  for (char c : trailer.substr(kChecksumLabel.size(), 8)) {
    int digit = hexValue(c, false);  // lower case only: a flipped case bit must not pass
    if (digit < 0) return refuse("malformed checksum");
    stored = stored * 16 + static_cast<std::uint32_t>(digit);
  }
  // Comes before the header test, so "unknown format or version" is reported only for text whose
  // checksum matches.
  if (stored != crc32(body)) return refuse("checksum mismatch");
  if (body.substr(0, kHeader.size()) != kHeader) return refuse("unknown format or version");

  Decoded d;
  std::string_view rest = body.substr(kHeader.size());
  std::string key;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return refuse("unterminated line");
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return refuse("line without '='");
    if (!unescapeKey(line.substr(0, eq), key)) return refuse("malformed key");
    std::string_view number = line.substr(eq + 1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number that is out of range sets ec; one with a tail, such as "12x", leaves ptr short of
    // the end.
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
      return refuse("malformed value for key \"" + escapeKey(key) + "\"");
    }
    // Keys are compared after unescaping, so "A=1" and "%41=2" count as the same key.
    if (!d.entries.emplace(key, value).second) {
      return refuse("key \"" + escapeKey(key) + "\" appears twice");
    }
  }
  d.ok = true;
  return d;
}

}  // namespace fb::store_format
