#pragma once
// The file system's clock as a test stands it in while the object lives (see FileClock): one whose
// ticks end at once, so that a file just written has a stamp, or one that never moves on.

#include "platform/table_cache.h"

namespace kv::test {

class FileClockAs {
 public:
  explicit FileClockAs(FileClock clock) { fileClockForTests(clock); }
  ~FileClockAs() { fileClockForTests(FileClock::AsItIs); }
  FileClockAs(const FileClockAs&) = delete;
  FileClockAs& operator=(const FileClockAs&) = delete;
};

}  // namespace kv::test
