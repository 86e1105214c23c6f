// A body run as nobody may start only a program of the build made for nobody: starting any other
// fails the test wherever the suite runs, also where nobody could have reached the program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/build_program.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

TEST(ProgramsForNobody, ABodyRunAsNobodyStartsOnlyAProgramMadeForNobody) {
  // A program every user can reach: its start is refused all the same.
  const test::BuildProgram shell("/bin/sh");
  const test::ProgramForNobody forNobody(shell);
  EXPECT_EQ(shell.pathToStart(), "/bin/sh") << "outside such a body any program starts";
  test::TempFolder folder;
  test::runUnprivileged(folder.path(), [&] {
    std::filesystem::path started = "not asked";
    EXPECT_NONFATAL_FAILURE(started = shell.pathToStart(), "is started in a body run by runUnprivileged");
    EXPECT_EQ(started, "");
    EXPECT_FALSE(forNobody.pathToStart().empty());
  });
}

}  // namespace
}  // namespace kv
