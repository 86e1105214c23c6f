#pragma once
// Determinism across processes: the running test program started again, with an environment
// variable naming a file into which that second process writes what it computed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kv::test {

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
