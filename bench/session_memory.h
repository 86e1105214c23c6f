#pragma once
// The memory of a headless repair session as the planner's answers go by: the heap in use taken
// at each input box, where the session rests between two answers, and the process's peak
// resident set at its end. A session should need as much after thousands of answers as after a
// few; these figures show whether it does.

#include <cstddef>
#include <string>

class SessionMemory {
 public:
  // Takes the heap in use now, as a box waits for its answer.
  void atInputBox();
  // "memory boxes=N heap_first_kb=A heap_last_kb=B heap_peak_kb=C peak_rss_kb=D": the boxes asked
  // (the answers given and the one left unanswered at the end, if any), the heap at
  // the first and the last box and its largest at any box, then the peak resident set so far.
  std::string line() const;

 private:
  std::size_t boxes_ = 0;
  std::size_t first_ = 0, last_ = 0, peak_ = 0;  // bytes
};
