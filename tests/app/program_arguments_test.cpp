// The program's command line: --help tells what it takes, and an argument it does not take ends it
// before it makes a data folder or opens a window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/build_program.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Everything under the folder, as paths relative to it.
std::vector<std::string> made(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    out.push_back(fs::relative(entry.path(), folder).string());
  return out;
}

TEST(ProgramArguments, HelpAndUnknownArgumentsEndBeforeAnythingIsMade) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool usageOnOut;        // else the usage goes to standard error, after why
    std::string firstLine;  // of standard error, for an argument refused
  };
  const Case cases[] = {
      {{"--help"}, 0, true, ""},
      {{"-h"}, 0, true, ""},
      {{"--data-folder", "--help"}, 0, true, ""},
      {{"--bogus"}, 2, false, "kvartelo: unknown argument --bogus"},
      {{"--data-folder", "extra"}, 2, false, "kvartelo: unknown argument extra"},
      {{"-platform", "offscreen"}, 2, false, "kvartelo: unknown argument -platform"},
  };
  std::string usage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const test::TempFolder home;
    const test::ProgramRun run =
        test::runProgram(test::appProgram(), c.args,
                         {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + (home.path() / "data").string(),
                          "KVARTELO_DATA=", "QT_QPA_PLATFORM=offscreen"},
                         60);
    EXPECT_FALSE(run.timedOut) << "the program started";
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(made(home.path()), std::vector<std::string>{}) << "something was made in the home folder";
    if (c.usageOnOut) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out.rfind("usage: kvartelo\n", 0), 0u) << run.out;
      EXPECT_NE(run.out.find("kvartelo --data-folder\n"), std::string::npos) << run.out;
      if (usage.empty()) usage = run.out;
      EXPECT_EQ(run.out, usage);
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, c.firstLine + "\n" + usage);
    }
  }
}

// The option the program takes still works, and with the same environment it makes the folder
// where the cases above must make nothing.
TEST(ProgramArguments, DataFolderPrintsTheFolderItMakes) {
  const test::TempFolder home;
  const fs::path data = home.path() / "data";
  const test::ProgramRun run =
      test::runProgram(test::appProgram(), {"--data-folder"},
                       {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + data.string(), "KVARTELO_DATA="}, 60);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, (data / "kvartelo").string() + "\n");
  EXPECT_TRUE(fs::is_directory(data / "kvartelo"));
}

}  // namespace
}  // namespace kv
