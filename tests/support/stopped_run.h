#pragma once
// A program of the build run as a process of its own and held at one of its write points
// (KVARTELO_STOP_AT_WRITE), half-way through a step: a test runs a window of its own beside the
// step, and lets the step go on when it likes.

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/build_program.h"
#include "support/temp_folder.h"

namespace kv::test {

class StoppedRun {
 public:
  // Starts `program` with the arguments and KVARTELO_STOP_AT_WRITE=`point`, and returns once it is
  // stopped there; adds a failure when it ends or cannot start before.
  StoppedRun(const BuildProgram& program, const std::vector<std::string>& args, int point);
  // Lets it go on, and waits for its end if the test did not.
  ~StoppedRun();
  StoppedRun(const StoppedRun&) = delete;
  StoppedRun& operator=(const StoppedRun&) = delete;

  bool stopped() const { return pid_ > 0 && !resumed_; }
  // Lets it go on from its write point (a second call does nothing).
  void resume();
  // Lets it go on and waits for its end: its exit code, -1 when it did not exit.
  int finish();
  // Its standard error, once it has finished.
  const std::string& err() const { return err_; }

 private:
  TempFolder temp_;
  pid_t pid_ = -1;
  bool resumed_ = false;
  int exitCode_ = -1;
  std::string err_;
};

}  // namespace kv::test
