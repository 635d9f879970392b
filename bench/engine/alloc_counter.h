#pragma once
// Counts heap allocations made through operator new, for "no allocation per frame" checks.
#include <cstdint>

namespace fb::bench {
uint64_t allocationCount();
}  // namespace fb::bench
