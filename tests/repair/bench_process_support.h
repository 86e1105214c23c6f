#pragma once
// The benchmark started as a process of its own, its standard input and output on pipes, so that
// a test can run the headless resolve window the way a planner's script does: give it a file of
// answers, or read what it prints and answer what it asks.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/build_program.h"

namespace kv::test {

class BenchProcess {
 public:
  // Starts the benchmark `program` (benchProgram(), or a ProgramForNobody of it) with the
  // arguments; its standard error goes to `errors` when one is named.
  BenchProcess(const BuildProgram& program, const std::vector<std::string>& args,
               const std::filesystem::path& errors = {});
  ~BenchProcess();
  BenchProcess(const BenchProcess&) = delete;
  BenchProcess& operator=(const BenchProcess&) = delete;

  // Writes one line to its standard input.
  void answer(const std::string& line);
  void closeInput();
  // Reads its output until a line holding `fragment` has come; false when the output ended or
  // nothing came for `seconds`.
  bool readUntil(const std::string& fragment, int seconds = 120);
  // Reads the rest of its output and waits for it; its exit status (-1 when it did not exit).
  int finish();
  // Everything it wrote so far.
  const std::string& output() const { return out_; }
  // Its output lines.
  std::vector<std::string> lines() const;

 private:
  bool readSome(int seconds);
  pid_t pid_ = -1;
  int in_ = -1, outFd_ = -1;
  std::string out_;
  std::size_t searched_ = 0;
};

// Runs the benchmark to its end with nothing on its standard input.
struct BenchRun {
  int status = -1;
  std::vector<std::string> lines;
  std::string err;  // its standard error
};
BenchRun runBench(const BuildProgram& program, const std::vector<std::string>& args);

// Writes the answers to `file`, one a line.
void writeAnswers(const std::filesystem::path& file, const std::vector<std::string>& answers);

// Runs the build's benchmark's headless repair window (`option` "--resolve" or "--reduce") on `folder` for
// the case, its answers from a file written in the folder for the run and removed after it.
BenchRun runRepairBench(const std::filesystem::path& folder, const std::string& option, int caseValue,
                        const std::vector<std::string>& answers);

}  // namespace kv::test
