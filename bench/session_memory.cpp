#include "session_memory.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps the heap of a sanitized build: glibc's counters do not see it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = ::mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

long long kilobytes(std::size_t bytes) { return static_cast<long long>((bytes + 512) / 1024); }

}  // namespace

void SessionMemory::atInputBox() {
  const std::size_t now = heapInUse();
  if (boxes_++ == 0) first_ = now;
  last_ = now;
  peak_ = std::max(peak_, now);
}

std::string SessionMemory::line() const {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return "memory boxes=" + std::to_string(boxes_) + " heap_first_kb=" + std::to_string(kilobytes(first_)) +
         " heap_last_kb=" + std::to_string(kilobytes(last_)) + " heap_peak_kb=" + std::to_string(kilobytes(peak_)) +
         " peak_rss_kb=" + std::to_string(usage.ru_maxrss);
}
