/*
 * Runs a benchmark as a child process with pipes on its standard input and output, so that a test
 * can hold a dialogue with it or collect a whole run. What the child prints gathers in one buffer,
 * which readUntil searches step by step and lines splits as a whole. A full run goes through
 * finish, which gives the exit status, before the lines and the error file are read.
 */
#include "bench_process_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>

#include "support/file_digests.h"
#include "support/temp_folder.h"

extern char** environ;

namespace kv::test {

BenchProcess::BenchProcess(const BuildProgram& program, const std::vector<std::string>& args,
                           const std::filesystem::path& errors) {
  std::string exe = program.pathToStart().string();
  if (exe.empty()) return;
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
    ADD_FAILURE() << "no pipes for the benchmark";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  // The child keeps just its copies at 0 and 1. If it also held the writing end of its own input,
  // closeInput would never bring it an end of file.
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "the benchmark could not start";
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the writing end of the output open, reading would never meet the end,
  // even after the child is gone.
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  outFd_ = fromChild[0];
  // A benchmark that ends before reading its answers must not end this process.
  std::signal(SIGPIPE, SIG_IGN);
}

BenchProcess::~BenchProcess() {
  closeInput();
  // finish sets pid_ to -1 once it has collected the child, so a number the system may have reused
  // is not killed here.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) close(outFd_);
}

void BenchProcess::answer(const std::string& line) {
  const std::string text = line + "\n";
  if (in_ < 0 || write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    ADD_FAILURE() << "the answer " << line << " did not reach the benchmark";
}

void BenchProcess::closeInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

// False stands alike for silence, end of output and a failed read.
bool BenchProcess::readSome(int seconds) {
  pollfd p{outFd_, POLLIN, 0};
  if (outFd_ < 0 || poll(&p, 1, seconds * 1000) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(outFd_, buffer, sizeof buffer);
  if (n <= 0) return false;
  out_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// With "ready 1\nready 2\n" in the buffer, looking for "ready" moves searched_ to 8, then to 16,
// so each line answers one call. The seconds count anew for each piece that arrives.
bool BenchProcess::readUntil(const std::string& fragment, int seconds) {
  for (;;) {
    // A fragment counts once its line has ended.
    const std::size_t at = out_.find(fragment, searched_);
    const std::size_t eol = at == std::string::npos ? at : out_.find('\n', at);
    if (eol != std::string::npos) {
      searched_ = eol + 1;
      return true;
    }
    if (!readSome(seconds)) return false;
  }
}

int BenchProcess::finish() {
  closeInput();
  // Drained before waiting: a child blocked on a full pipe would never exit.
  while (readSome(120)) {
  }
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "a\nb" gives a and b; "a\n" gives a alone, with no empty line after it.
std::vector<std::string> BenchProcess::lines() const {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = out_.find('\n', from)) != std::string::npos; from = at + 1)
    out.push_back(out_.substr(from, at - from));
  if (from < out_.size()) out.push_back(out_.substr(from));
  return out;
}

BenchRun runBench(const BuildProgram& program, const std::vector<std::string>& args) {
  const TempFolder temp;
  const std::filesystem::path errors = temp.path() / "err";
  BenchRun r;
  {
    BenchProcess p(program, args, errors);
    r.status = p.finish();
    r.lines = p.lines();
  }
  // Read after the block, when the child has ended and its error file is complete.
  r.err = bytesOfFile(errors);
  // Still shown with the test's own output.
  std::cerr << r.err;
  return r;
}

void writeAnswers(const std::filesystem::path& file, const std::vector<std::string>& answers) {
  std::ofstream out(file);
  for (const std::string& a : answers) out << a << "\n";
}

BenchRun runRepairBench(const std::filesystem::path& folder, const std::string& option, int caseValue,
                        const std::vector<std::string>& answers) {
  const std::filesystem::path answersFile = folder / "answers.txt";
  writeAnswers(answersFile, answers);
  BenchRun run = runBench(benchProgram(), {"--data", folder.string(), option, std::to_string(caseValue), "--answers",
                                           answersFile.string()});
  std::filesystem::remove(answersFile);
  return run;
}

}  // namespace kv::test
