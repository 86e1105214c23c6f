/*
 * Starts the test program again as a child and learns how it ended or what line it computed. The
 * same registered environment exists in both processes: without its variable SetUp returns at
 * once, and with it the child writes the answer to the file named there and exits before a test
 * runs. answerAsSecondProcess must therefore be called before the tests start, and
 * lineFromSecondProcess must use the same variable name.
 */
#include "support/second_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "support/build_program.h"
#include "support/temp_folder.h"

// POSIX leaves this declaration to the program that uses it.
extern char** environ;

namespace kv::test {
namespace {

class SecondProcessAnswer : public ::testing::Environment {
 public:
  SecondProcessAnswer(std::string variable, std::function<std::string()> compute)
      : variable_(std::move(variable)), compute_(std::move(compute)) {}
  void SetUp() override {
    const char* file = std::getenv(variable_.c_str());
    if (!file) return;
    // The stream is a temporary, closed at the end of this statement, so the line is written out
    // before std::exit.
    std::ofstream(file) << compute_() << "\n";
    // std::exit runs no destructor of a live local: whatever compute_ made is gone already.
    std::exit(0);
  }

 private:
  std::string variable_;
  std::function<std::string()> compute_;
};

}  // namespace

::testing::Environment* answerAsSecondProcess(std::string variable, std::function<std::string()> compute) {
  // GoogleTest takes ownership of the environment, so callers must not delete the pointer
  // returned.
  return ::testing::AddGlobalTestEnvironment(new SecondProcessAnswer(std::move(variable), std::move(compute)));
}

ProcessEnd runSecondProcess(const std::vector<std::pair<std::string, std::string>>& variables,
                            const std::string& filter) {
  std::vector<std::string> env;
  for (const auto& [name, value] : variables) env.push_back(name + "=" + value);
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The "=" belongs to the comparison: a variable TMP must not drop the entry TMPDIR=/x.
    // Inherited entries that are replaced are left out, so the child never sees two values for one
    // name.
    for (const auto& v : variables) replaced = replaced || entry.rfind(v.first + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  std::vector<char*> envp;
  // These pointers reach into the strings of `env`, which must stay unchanged until the spawn. The
  // list ends with a null pointer, as posix_spawn requires.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The test program is a program of the build too: nobody may not reach it.
  static const BuildProgram self("/proc/self/exe");
  std::string exe = self.pathToStart().string();
  if (exe.empty()) return {};
  // The filter has to match at least one test, because GoogleTest sets up no environment when
  // there is nothing to run, and the answer would never be written.
  std::string filterArg = "--gtest_filter=" + filter;
  std::vector<char*> argv = {exe.data(), filterArg.data(), nullptr};
  ProcessEnd end;
  // What the second process prints of its own tests is not this test's.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only standard output is silenced; errors of the child still reach this test's standard error.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return end;
  end.started = true;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return end;
  // A child ended by a signal has no exit code, so the two cases fill different fields.
  if (WIFSIGNALED(status)) {
    end.killed = true;
    end.signal = WTERMSIG(status);
  } else if (WIFEXITED(status)) {
    end.exitCode = WEXITSTATUS(status);
  }
  return end;
}

std::string lineFromSecondProcess(const std::string& variable, const std::string& filter) {
  TempFolder temp;
  const std::string file = (temp.path() / "line").string();
  // The second process gets a temporary folder of its own, to show it leaves nothing behind.
  const std::filesystem::path tmp = temp.path() / "tmp";
  std::filesystem::create_directory(tmp);
  const ProcessEnd end = runSecondProcess({{variable, file}, {"TMPDIR", tmp.string()}}, filter);
  if (!end.started) {
    ADD_FAILURE() << "the second process could not start";
    return "";
  }
  if (end.killed || end.exitCode != 0) {
    ADD_FAILURE() << "the second process did not end well";
    return "";
  }
  // The child has been waited for, so whatever is still in its folder was left behind. These
  // failures do not stop the function, and the line is still returned.
  for (const auto& left : std::filesystem::directory_iterator(tmp))
    ADD_FAILURE() << "the second process left " << left.path().filename() << " in its temporary folder";
  std::string line;
  std::getline(std::ifstream(file), line);
  if (line.empty()) ADD_FAILURE() << "the second process wrote nothing";
  return line;
}

}  // namespace kv::test
