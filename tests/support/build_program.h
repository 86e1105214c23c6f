#pragma once
// The programs of the build that tests start as processes of their own (the benchmark, the
// program, the test program itself), named by one type so that every start goes through the one
// check below.

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// A program of the build to start. The build folder may lie where the user nobody cannot go (a
// checkout in root's home, of mode 700), so a body run by runUnprivileged (unprivileged.h) may
// start only a ProgramForNobody. Starting another there is a failure of the test wherever the suite
// runs, also where nobody could have reached it, so that the fault never waits for such a machine.
class BuildProgram {
 public:
  explicit BuildProgram(std::filesystem::path program) : path_(std::move(program)) {}
  virtual ~BuildProgram() = default;
  BuildProgram(const BuildProgram&) = delete;
  BuildProgram& operator=(const BuildProgram&) = delete;

  // The file to start. Inside a body run by runUnprivileged, for a program nobody may not reach,
  // adds a failure and gives "" (which starts nothing).
  std::filesystem::path pathToStart() const;

 private:
  friend class ProgramForNobody;
  std::filesystem::path path_;
  bool forNobody_ = false;
};

#ifdef KVARTELO_BENCH
// The build's benchmark.
inline const BuildProgram& benchProgram() {
  static const BuildProgram bench(KVARTELO_BENCH);
  return bench;
}
#endif
#ifdef KVARTELO_APP
// The build's program, the planner's.
inline const BuildProgram& appProgram() {
  static const BuildProgram app(KVARTELO_APP);
  return app;
}
#endif

// How a program run to its end ended, and what it wrote.
struct ProgramRun {
  bool started = false;
  bool timedOut = false;  // it was still running after the seconds given, and was killed
  int exitCode = -1;      // -1 when it did not exit
  std::string out, err;
};

// Runs the program with the arguments, nothing on its standard input, in the test's environment
// with the variables of `env` ("NAME=value") added or put in place of the test's; one still
// running after `seconds` is killed.
ProgramRun runProgram(const BuildProgram& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}, int seconds = 600);

}  // namespace kv::test
