#pragma once
// A step on the working files run by another process (a child of the test's): it holds the data
// folder from before `work` writes to its commit, `heldFor` later, so that a test can run a reader
// of its own beside it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace kv::test {

class StepElsewhere {
 public:
  // Returns once the child's step holds the folder and `work` is done (not yet committed).
  StepElsewhere(const std::filesystem::path& folder, std::chrono::milliseconds heldFor,
                const std::function<void()>& work);
  // Waits for the child's end.
  ~StepElsewhere();
  StepElsewhere(const StepElsewhere&) = delete;
  StepElsewhere& operator=(const StepElsewhere&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace kv::test
