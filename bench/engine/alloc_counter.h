#pragma once
// Counts heap allocations made through operator new, for "no allocation per frame" checks.
#include <cstdint>
#include <cstdio>

namespace fb::bench {
uint64_t allocationCount();

// While tracing is on, each allocation's call stack is kept as well (up to a few thousand), to
// find where frames allocate. Keeping them allocates nothing.
void traceAllocations(bool on);
// Writes the kept stacks as "allocation N" lines, each followed by its return addresses as
// offsets into their files ("file +0x1234"), ready for addr2line; then forgets them.
void writeTracedAllocations(std::FILE* out);
}  // namespace fb::bench
