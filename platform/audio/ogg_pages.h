#pragma once
// Checks the Ogg container before the Vorbis decoder sees it.
#include <cstdint>
#include <span>
#include <string>

namespace fb {

// True when the bytes are whole Ogg pages, back to back, each with a matching checksum. The
// Vorbis decoder trusts its input and can crash on a damaged file; a cut or corrupted file
// fails here instead.
bool oggPagesIntact(std::span<const uint8_t> bytes, std::string* error);

}  // namespace fb
