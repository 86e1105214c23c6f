/*
 * Spawns the program with its write point in the environment and waits until the kernel reports it
 * stopped. resume() sends SIGCONT once, and finish() resumes if needed, reaps the process and
 * keeps its exit code and standard error. A pid_ of -1 means there is no process left to signal or
 * wait for.
 */
#include "support/stopped_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "support/file_digests.h"

extern char** environ;

namespace kv::test {

StoppedRun::StoppedRun(const BuildProgram& program, const std::vector<std::string>& args, int point) {
  const std::string exe = program.pathToStart().string();
  if (exe.empty()) return;
  std::vector<std::string> all = {exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `all`, so they are gathered only once that vector has
  // its final size.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Entries of the same names are left out of the copied environment below, so these values hold
  // even when the test program itself has them set.
  std::vector<std::string> vars = {"KVARTELO_STOP_AT_WRITE=" + std::to_string(point), "ASAN_OPTIONS=detect_leaks=0"};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("KVARTELO_STOP_AT_WRITE=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0) vars.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string err = (temp_.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int spawned = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    ADD_FAILURE() << exe << " could not start";
    return;
  }
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child too; without it the wait would last until
  // the child's end, which SIGCONT must come before.
  while (waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
  if (!WIFSTOPPED(status)) {
    ADD_FAILURE() << exe << " ended before its write point " << point << ": " << bytesOfFile(err);
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    err_ = bytesOfFile(err);
    pid_ = -1;
  }
}

StoppedRun::~StoppedRun() { finish(); }

void StoppedRun::resume() {
  if (pid_ <= 0 || resumed_) return;
  resumed_ = true;
  kill(pid_, SIGCONT);
}

int StoppedRun::finish() {
  if (pid_ <= 0) return exitCode_;
  resume();
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The process is reaped, so a second call, such as the destructor's, returns the kept exit code.
  pid_ = -1;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  err_ = bytesOfFile(temp_.path() / "err");
  return exitCode_;
}

}  // namespace kv::test
