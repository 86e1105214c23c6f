/*
 * The constructor forks a child that opens a step on the folder, does the work in it, reports one
 * byte through a pipe, sleeps and then commits. The parent blocks on that byte, so the test goes
 * on only once the work is done or has failed. The destructor reaps the child and expects exit
 * code 0, which is reached only after the commit has returned.
 */
#include "support/step_elsewhere.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/write_points.h"
#include "records/working_files_step.h"

namespace kv::test {

StepElsewhere::StepElsewhere(const std::filesystem::path& folder, std::chrono::milliseconds heldFor,
                             const std::function<void()>& work) {
  int ready[2];
  if (::pipe(ready) != 0) {
    ADD_FAILURE() << "no pipe for the other process";
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    // The watchers are the test's, in the test's process.
    watchLocks({});
    watchWritePoints({});
    char done = 'n';
    try {
      WorkingFilesStep step(folder);
      work();
      done = 'y';
      (void)!::write(ready[1], &done, 1);
      std::this_thread::sleep_for(heldFor);
      step.commit();
    } catch (...) {
      // While done is 'n' no byte has gone out yet; a commit that throws after the 'y' shows only
      // in the exit code.
      if (done == 'n') (void)!::write(ready[1], &done, 1);
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char done = 'n';
  EXPECT_TRUE(pid_ > 0 && ::read(ready[0], &done, 1) == 1 && done == 'y') << "the other process's step did not begin";
  ::close(ready[0]);
}

StepElsewhere::~StepElsewhere() {
  if (pid_ <= 0) return;
  int status = 0;
  EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's step did not commit";
}

}  // namespace kv::test
