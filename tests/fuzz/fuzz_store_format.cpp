// Any bytes as a store file: decoding refuses or accepts, and what it accepts encodes back to
// the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/store/store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace sf = fb::store_format;
  const sf::Decoded d = sf::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (d.ok) {
    const sf::Decoded again = sf::decode(sf::encode(d.entries));
    if (!again.ok || again.entries != d.entries) std::abort();
  }
  return 0;
}
