#include "support/second_process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace kv::test {

std::string lineFromSecondProcess(const std::string& variable, const std::string& filter) {
  TempFolder temp;
  const std::string file = (temp.path() / "line").string();
  std::vector<std::string> env = {variable + "=" + file};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind(variable + "=", 0) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filterArg = "--gtest_filter=" + filter;
  std::vector<char*> argv = {exe.data(), filterArg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    ADD_FAILURE() << "the second process could not start";
    return "";
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the second process did not end well";
    return "";
  }
  std::string line;
  std::getline(std::ifstream(file), line);
  if (line.empty()) ADD_FAILURE() << "the second process wrote nothing";
  return line;
}

}  // namespace kv::test
