/*
 * Checks that the bytes are a run of whole Ogg pages laid end to end, each with a matching
 * checksum. The walk computes a page's size from its header and steps by that size, so stray bytes
 * between or after pages fail the check. It does not look at the audio inside.
 */
#include "platform/audio/ogg_pages.h"

#include <array>
#include <cstring>

namespace fb {

namespace {

constexpr size_t kPageHeaderBytes = 27;
constexpr size_t kChecksumOffset = 22;

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, start 0.
constexpr std::array<uint32_t, 256> makeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    // Eight shifts, folding in the polynomial whenever a set bit leaves the top. For i = 1 the bit
    // leaves on the eighth shift, so entry 1 is 0x04C11DB7 itself.
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    table[i] = r;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

uint32_t pageChecksum(const uint8_t* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // The checksum field itself counts as zeros.
    const uint8_t byte = (i >= kChecksumOffset && i < kChecksumOffset + 4) ? 0 : page[i];
    crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool oggPagesIntact(std::span<const uint8_t> bytes, std::string* error) {
  const uint8_t* const data = bytes.data();
  const size_t total = bytes.size();
  if (total == 0) return fail(error, "empty file");
  size_t pos = 0;
  while (pos < total) {
    const size_t left = total - pos;
    const uint8_t* page = data + pos;
    if (left < kPageHeaderBytes) return fail(error, "Ogg page cut short");
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return fail(error, "damaged Ogg page");
    const size_t segments = page[26];
    // Each length test must come before the reads it covers: first the fixed header, then the
    // segment table, then the body.
    if (left < kPageHeaderBytes + segments) return fail(error, "Ogg page cut short");
    size_t bodyBytes = 0;
    // Segment sizes 255, 255 and 10 give a body of 520 bytes and a page of 27 + 3 + 520 = 550.
    for (size_t i = 0; i < segments; ++i) bodyBytes += page[kPageHeaderBytes + i];
    const size_t pageBytes = kPageHeaderBytes + segments + bodyBytes;
    if (left < pageBytes) return fail(error, "Ogg page cut short");
    // The checksum is stored lowest byte first: 78 56 34 12 reads as 0x12345678.
    const uint32_t stored =
        static_cast<uint32_t>(page[22]) | (static_cast<uint32_t>(page[23]) << 8) |
        (static_cast<uint32_t>(page[24]) << 16) | (static_cast<uint32_t>(page[25]) << 24);
    if (pageChecksum(page, pageBytes) != stored) return fail(error, "Ogg page checksum mismatch");
    pos += pageBytes;
  }
  return true;
}

}  // namespace fb
