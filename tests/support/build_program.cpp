/*
 * Runs a program of the build as a child process and returns how it ended and what it wrote. The
 * path comes from pathToStart, which refuses programs that the current body may not start; the
 * child then writes into files of a temporary folder, read back once it has ended. Waiting is done
 * by polling, so that a program that hangs can be killed at its deadline.
 */
#include "support/build_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/file_digests.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

extern char** environ;

namespace kv::test {

std::filesystem::path BuildProgram::pathToStart() const {
  if (forNobody_ || !insideUnprivilegedBody()) return path_;
  ADD_FAILURE() << path_ << " is started in a body run by runUnprivileged: the user nobody may not reach the build "
                << "folder. Make a ProgramForNobody of it before runUnprivileged and start that.";
  return {};
}

ProgramRun runProgram(const BuildProgram& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, int seconds) {
  ProgramRun run;
  const std::filesystem::path exe = program.pathToStart();
  // The test failure has already been added by pathToStart; the result keeps started as false.
  if (exe.empty()) return run;
  const TempFolder temp;
  // With files in place of pipes the child never blocks on a full pipe while nobody reads.
  const std::filesystem::path out = temp.path() / "out", err = temp.path() / "err";
  std::vector<std::string> all = {exe.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must therefore be complete by now and
  // stay unchanged until the spawn.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars(env.begin(), env.end());
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The name is compared together with its "=", so "A=1" replaces "A=0" but leaves "AB=0" alone.
    for (const std::string& v : env) replaced = replaced || entry.rfind(v.substr(0, v.find('=') + 1), 0) == 0;
    if (!replaced) vars.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << exe << " could not start";
    return run;
  }
  run.started = true;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    // With WNOHANG a 0 means still running; an interrupted call is simply tried again.
    if (ended == pid || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timedOut = true;
      kill(pid, SIGKILL);
      // Collects the killed child so that no zombie stays behind. A death by signal is not an
      // exit, so exitCode remains -1.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = bytesOfFile(out);
  run.err = bytesOfFile(err);
  return run;
}

}  // namespace kv::test
