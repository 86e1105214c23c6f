#pragma once
// A disk that takes only a few bytes more of any file: while a FullDisk lives, no file of this
// process grows past `bytes` (RLIMIT_FSIZE). A write past it fails with EFBIG, as a write to a
// full disk fails with ENOSPC, instead of ending the process with SIGXFSZ.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace kv::test {

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &before_), 0);
    signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &before_);
    ::signal(SIGXFSZ, signal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit before_{};
  sighandler_t signal_ = SIG_DFL;
};

}  // namespace kv::test
