#pragma once
// Permission faults (a file of mode 0444, a folder of mode 0555) cannot be made as root, who
// reads and writes everything. Tests that make such a fault run their body through
// runUnprivileged, so that they test the fault also where the suite runs as root.

#include <filesystem>
#include <functional>
#include <memory>

#include "support/build_program.h"
#include "support/temp_folder.h"

namespace kv::test {

// Runs `body` as an ordinary user. When the process is root, `folder` and everything under it are
// given to the user "nobody" (65534) and `body` runs in a child process that has dropped to that
// user; the gtest failures the body records there are added to the current test (at the file and
// line where they were raised), and a child that ends badly is a failure too. Otherwise `body`
// runs here; its TMPDIR is then a temporary folder of nobody's, removed after it. The body must
// touch no file outside `folder` that nobody cannot reach, and what it changes in memory is lost
// with the child. A program of the build it starts is a ProgramForNobody: any other BuildProgram
// started in the body fails the test, as root or not. `first`, when given,
// runs here once the folder is given to nobody, before the body: what it makes or changes in the
// folder stays as it leaves it (a step run as root on the planner's folder, a file of another user).
void runUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body,
                     const std::function<void()>& first = {});

// True while a body run by runUnprivileged runs (in the child, or here when not root).
bool insideUnprivilegedBody();

// A program of the build (the benchmark) that a body run by runUnprivileged may start. As root,
// what it starts is a copy in a temporary folder of its own given to nobody, made here (its child
// could not read the original), and removed with this object; otherwise it is the program. Made
// before runUnprivileged: making one inside the body fails the test.
class ProgramForNobody : public BuildProgram {
 public:
  explicit ProgramForNobody(const BuildProgram& program);

 private:
  std::unique_ptr<TempFolder> folder_;
};

}  // namespace kv::test
