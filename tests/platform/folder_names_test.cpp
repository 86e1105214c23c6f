// A run that saves nothing removes the working files it made, and only those: an opening knows the
// very file it made, not whatever stands at the name later.

#include "platform/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(MadeHere, IsTheVeryFileAnOpeningMadeNeverAnotherAtItsName) {
  test::TempFolder temp;
  const fs::path made = temp.path() / "L.txt", found = temp.path() / "V.txt";
  std::ofstream(found) << "there before";
  bool notRegular = false;
  for (const fs::path& name : {made, found}) {
    const int fd = openRegular(name, O_RDWR | O_CREAT, notRegular);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
  }
  EXPECT_TRUE(madeHere(made));
  EXPECT_FALSE(madeHere(found)) << "opened, not made";

  // Another file put at the name (a save of another process renames its file into place).
  std::ofstream(temp.path() / "L.new") << "another's";
  fs::rename(temp.path() / "L.new", made);
  EXPECT_FALSE(madeHere(made));
  fs::remove(made);
  EXPECT_FALSE(madeHere(made)) << "nothing there";
}

}  // namespace
}  // namespace kv
