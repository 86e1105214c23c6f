#pragma once
// Determinism across processes: the running test program started again, with an environment
// variable naming a file into which that second process writes what it computed.

#include <string>

namespace kv::test {

// Starts this test program again with `variable`=<a temporary file> and the gtest filter
// `filter`, waits for it, and returns the first line it wrote to the file. Adds a test failure
// (and returns "") when the process cannot start, ends badly or writes nothing. The filter must
// name a test of the program: gtest sets up its environments only when a test is to run.
std::string lineFromSecondProcess(const std::string& variable, const std::string& filter);

}  // namespace kv::test
