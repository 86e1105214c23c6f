#pragma once
// A second process of the running test program: started again with environment variables of its
// own and a gtest filter, for what one process cannot show (the same timetable built in two
// processes, the working files after a process killed in the middle of a step).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

// How a second process ended.
struct ProcessEnd {
  bool started = false;
  bool killed = false;  // by a signal, signal() telling which
  int signal = 0;
  int exitCode = -1;  // when it exited
};

// Starts this test program again with the variables added to (or replacing those of) the
// environment and the gtest filter `filter`, and waits for it. The filter must name a test of the
// program: gtest sets up its environments only when a test is to run.
ProcessEnd runSecondProcess(const std::vector<std::pair<std::string, std::string>>& variables,
                            const std::string& filter);

// Starts this test program again with `variable`=<a temporary file> and the gtest filter
// `filter`, waits for it, and returns the first line it wrote to the file. Adds a test failure
// (and returns "") when the process cannot start, ends badly or writes nothing, and a failure
// for anything it leaves in its temporary folder (a TMPDIR of its own). The filter must name a
// test of the program: gtest sets up its environments only when a test is to run.
std::string lineFromSecondProcess(const std::string& variable, const std::string& filter);

// The second process's side, registered as a test environment: when `variable` names a file, the
// line `compute` returns is written there and the process ends before any test runs, every object
// `compute` made (temporary folders among them) gone by then. It does nothing in an ordinary run.
::testing::Environment* answerAsSecondProcess(std::string variable, std::function<std::string()> compute);

}  // namespace kv::test
