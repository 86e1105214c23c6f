#pragma once
// The bytes the process holds on its heap now: what a test or a benchmark compares before and
// after a run of actions to show that memory follows what was read, not how often something was done.

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps the heap of a sanitized build, which glibc's counters do not
// see: it tells what is allocated (its quarantine aside).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kv {

inline std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace kv
