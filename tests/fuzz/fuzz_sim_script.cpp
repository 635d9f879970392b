// Any bytes as a simulator script: parsed or refused with a line-numbered error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "apps/sim/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)fb::sim::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
