#include "support/second_process.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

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
  return ::testing::AddGlobalTestEnvironment(new SecondProcessAnswer(std::move(variable), std::move(compute)));
}

std::string lineFromSecondProcess(const std::string& variable, const std::string& filter) {
  TempFolder temp;
  const std::string file = (temp.path() / "line").string();
  // The second process gets a temporary folder of its own, to show it leaves nothing behind.
  const std::filesystem::path tmp = temp.path() / "tmp";
  std::filesystem::create_directory(tmp);
  std::vector<std::string> env = {variable + "=" + file, "TMPDIR=" + tmp.string()};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind(variable + "=", 0) != 0 && std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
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
  for (const auto& left : std::filesystem::directory_iterator(tmp))
    ADD_FAILURE() << "the second process left " << left.path().filename() << " in its temporary folder";
  std::string line;
  std::getline(std::ifstream(file), line);
  if (line.empty()) ADD_FAILURE() << "the second process wrote nothing";
  return line;
}

}  // namespace kv::test
