#pragma once
// Permission faults (a file of mode 0444, a folder of mode 0555) cannot be made as root, who
// reads and writes everything. Tests that make such a fault run their body through
// runUnprivileged, so that they test the fault also where the suite runs as root.

#include <filesystem>
#include <functional>
#include <memory>

#include "support/temp_folder.h"

namespace kv::test {

// Runs `body` as an ordinary user. When the process is root, `folder` and everything under it are
// given to the user "nobody" (65534) and `body` runs in a child process that has dropped to that
// user; the gtest failures the body records there are added to the current test (at the file and
// line where they were raised), and a child that ends badly is a failure too. Otherwise `body`
// runs here. The body must touch no file outside `folder` that nobody cannot reach (a program of
// the build it starts is reached through a ProgramForNobody), and what it changes in memory is
// lost with the child.
void runUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body);

// A program of the build (the benchmark) that a body run by runUnprivileged may start. The build
// folder may lie where nobody cannot go (a checkout in root's home, of mode 700): as root, path()
// is a copy in a temporary folder of its own given to nobody, made here, before the body runs (its
// child could not read the original), and removed with this object. Otherwise it is the program.
class ProgramForNobody {
 public:
  explicit ProgramForNobody(const std::filesystem::path& program);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::filesystem::path path_;
};

}  // namespace kv::test
