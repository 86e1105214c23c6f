#pragma once
// A pipe put in place of a file, and a guard for the code that meets it: code that opens the pipe
// to read would wait for a writer for ever, and the test must fail rather than hang.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace kv::test {

// Replaces `file` (when there) by a pipe that nothing writes to.
inline void putPipeAt(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

// Runs `body` on a thread of its own. When it has not ended within `limit`, the test fails and
// the pipe is opened for writing and closed again until it ends: that lets an open or a read
// blocked on it return. A body still blocked after that stops the test program.
inline void endsAtOnce(const std::filesystem::path& pipe, const std::function<void()>& body,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  std::packaged_task<void()> task(body);
  std::future<void> done = task.get_future();
  std::thread runner(std::move(task));
  if (done.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "still blocked on the pipe " << pipe << " after " << limit.count() << " ms";
    for (int tries = 0; tries < 200 && done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready;
         ++tries) {
      const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    if (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      std::fprintf(stderr, "blocked on the pipe %s for good\n", pipe.c_str());
      std::abort();
    }
  }
  runner.join();
  done.get();
}

}  // namespace kv::test
