/*
 * Replaces the global operator new and delete: each new raises a counter and, while tracing is on,
 * leaves its call stack in static arrays. The counter is never reset, so callers take the
 * difference of two readings. Writing the stacks out frees their slots for the next trace.
 */
#include "bench/engine/alloc_counter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations{0};

constexpr int kMaxStacks = 4096;
constexpr int kMaxDepth = 14;
bool g_tracing = false;
thread_local bool t_inStack = false;  // backtrace itself may allocate once
void* g_stacks[kMaxStacks][kMaxDepth];
int g_depths[kMaxStacks];
int g_stackCount = 0;

void keepStack() {
  // With the table full, allocations are still counted but their stacks are dropped.
  if (!g_tracing || t_inStack || g_stackCount >= kMaxStacks) return;
  // Set before backtrace, whose own allocation would otherwise re-enter here through operator new.
  t_inStack = true;
  const int slot = g_stackCount++;
  g_depths[slot] = backtrace(g_stacks[slot], kMaxDepth);
  t_inStack = false;
}
}  // namespace

namespace fb::bench {
uint64_t allocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}

void traceAllocations(bool on) {
  if (on) {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder: not one of the traced
  }
  g_tracing = on;
}

void writeTracedAllocations(std::FILE* out) {
  for (int s = 0; s < g_stackCount; ++s) {
    std::fprintf(out, "allocation %d\n", s);
    for (int d = 0; d < g_depths[s]; ++d) {
      Dl_info info{};
      if (dladdr(g_stacks[s][d], &info) && info.dli_fname) {
        // A return address points after its call: one byte back names the calling line.
        const auto offset = reinterpret_cast<uintptr_t>(g_stacks[s][d]) -
                            reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        std::fprintf(out, "%s +0x%zx\n", info.dli_fname, static_cast<size_t>(offset));
      }
    }
  }
  g_stackCount = 0;
}
}  // namespace fb::bench

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  keepStack();
  // malloc(0) may return null, which would look like running out of memory, so a zero size asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
