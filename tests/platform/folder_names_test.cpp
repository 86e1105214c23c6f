// A run that saves nothing removes the working files it made, and only those: an opening knows the
// very file it made, not whatever stands at the name later.

#include "platform/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// A file made here and removed frees its inode, which the file system may give to the next file
// made, by another process say: that one is not the opening's.
TEST(MadeHere, IsNeverAnotherFileGivenTheInodeOfOneMadeHereAndRemoved) {
  test::TempFolder temp;
  const fs::path made = temp.path() / "L.txt";
  bool notRegular = false;
  const int fd = openRegular(made, O_RDWR | O_CREAT, notRegular);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat was {};
  ASSERT_EQ(::stat(made.c_str(), &was), 0);
  fs::remove(made);
  // Files are made until one takes the freed inode; each is put at the name.
  for (int i = 0; i < 200; ++i) {
    const fs::path other = temp.path() / ("other-" + std::to_string(i));
    std::ofstream(other) << "another's";
    struct stat now {};
    ASSERT_EQ(::stat(other.c_str(), &now), 0);
    if (now.st_ino != was.st_ino) continue;
    fs::rename(other, made);
    EXPECT_FALSE(madeHere(made)) << "a file given the inode of one made here and removed";
    return;
  }
  GTEST_SKIP() << "the file system gave the freed inode to none of the files made after";
}

}  // namespace
}  // namespace kv
