/*
 * Samples the heap at each input box and formats the figures as one line.
 */
#include "session_memory.h"

#include <sys/resource.h>

#include <algorithm>

#include "platform/heap_in_use.h"

namespace {

// Rounds to the nearest kilobyte, halves up: 1535 bytes give 1, 1536 give 2.
long long kilobytes(std::size_t bytes) { return static_cast<long long>((bytes + 512) / 1024); }

}  // namespace

void SessionMemory::atInputBox() {
  const std::size_t now = kv::heapInUse();
  if (boxes_++ == 0) first_ = now;
  last_ = now;
  peak_ = std::max(peak_, now);
}

std::string SessionMemory::line() const {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux already reports ru_maxrss in kilobytes, so it skips the conversion.
  return "memory boxes=" + std::to_string(boxes_) + " heap_first_kb=" + std::to_string(kilobytes(first_)) +
         " heap_last_kb=" + std::to_string(kilobytes(last_)) + " heap_peak_kb=" + std::to_string(kilobytes(peak_)) +
         " peak_rss_kb=" + std::to_string(usage.ru_maxrss);
}
