// A run that saves nothing removes the working files it made, and only those: an opening knows the
// very file it made, not whatever stands at the name later. An opening of a table knows the files
// this process put at its name over the one it opened, and no file another process put there.

#include "platform/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/file_journal.h"
#include "support/identities.h"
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

// A link is never the file an opening made, though it leads to one: a run that saves nothing
// removes what madeHere takes for its own, and the name would then lose a link another put there.
TEST(MadeHere, IsNeverALinkEvenToAFileMadeHere) {
  struct Case {
    const char* name;
    const char* linkAt;  // the name the link is put at
    bool madeMovedAway;  // the made file moved away first, the link put at its name
  };
  const Case cases[] = {
      {"a link at a missing name, to the file made", "V.txt", false},
      {"a link at the made file's name, to it moved away", "L.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    fs::path made = temp.path() / "L.txt";
    bool notRegular = false;
    const int fd = openRegular(made, O_RDWR | O_CREAT, notRegular);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(madeHere(made));
    if (c.madeMovedAway) {
      fs::rename(made, temp.path() / "elsewhere");
      made = temp.path() / "elsewhere";
    }
    const fs::path link = temp.path() / c.linkAt;
    fs::create_symlink(made, link);
    EXPECT_FALSE(madeHere(link));
    EXPECT_TRUE(madeHere(made)) << "the file made is still the opening's";
  }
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

// Runs `work` in a child process, as another program would; true when it did all of it.
bool inAnotherProcess(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A new file with the bytes renamed to the name, as an import puts a table in place.
bool renameIntoPlace(const fs::path& name, const std::string& bytes) {
  const fs::path made = name.string() + ".new";
  std::ofstream(made) << bytes;
  std::error_code ec;
  fs::rename(made, name, ec);
  return !ec;
}

// A second name for the file (as cp -al leaves), then the name given a name of its own. The second
// names stay: a file removed frees its inode for a file made after it.
bool ownNameOfLinked(const fs::path& name) {
  static int snapshots = 0;
  const fs::path other = name.string() + ".snapshot-" + std::to_string(::getpid()) + "-" + std::to_string(++snapshots);
  fs::create_hard_link(name, other);
  std::string error;
  return ownName(name, error);
}

TEST(PutHereOver, KnowsOnlyTheFilesThisProcessPutAtTheNameOverTheOneOpened) {
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  const auto replaceHere = [&] {
    std::string error;
    ASSERT_TRUE(replaceFile(file, "put back here", error)) << error;
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    bool putHere;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, true},
      {"bytes put back here", replaceHere, true},
      {"put back here twice", [&] { replaceHere(), replaceHere(); }, true},
      {"a name of its own given here", [&] { ASSERT_TRUE(ownNameOfLinked(file)); }, true},
      {"another process put another file there",
       [&] { ASSERT_TRUE(inAnotherProcess([&] { return renameIntoPlace(file, "another school"); })); }, false},
      {"another process gave the file a name of its own, with the same bytes",
       [&] { ASSERT_TRUE(inAnotherProcess([&] { return ownNameOfLinked(file); })); }, false},
      {"a name of its own given here to the file another process put there",
       [&] {
         ASSERT_TRUE(inAnotherProcess([&] { return renameIntoPlace(file, "another school"); }));
         ASSERT_TRUE(ownNameOfLinked(file));
       },
       false},
  };
  int kept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier case's file is kept under another name: removed, its inode could go to a file
    // made within the same tick of the file system's clock, and so bear the same identity.
    if (fs::exists(file)) fs::rename(file, temp.path() / ("kept-" + std::to_string(kept++)));
    std::ofstream(file) << "opened";
    const std::optional<FileIdentity> opened = identityOf(file);
    ASSERT_TRUE(opened);
    c.change();
    const std::optional<FileIdentity> now = identityOf(file);
    ASSERT_TRUE(now);
    EXPECT_EQ(putHereOver(*now, *opened), c.putHere);
  }
}

// A file this process put at the name and removed frees its inode, which the file system may give to
// the next file made, by another process say: that one is not this process's.
TEST(PutHereOver, IsNeverAnotherFileGivenTheInodeOfOneThisProcessPutThereAndRemoved) {
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  std::ofstream(file) << "opened";
  const std::optional<FileIdentity> opened = identityOf(file);
  ASSERT_TRUE(opened);
  // The opened file keeps its second name, so that only the inode of the one put here is freed.
  ASSERT_TRUE(ownNameOfLinked(file));
  const std::optional<FileIdentity> put = identityOf(file);
  ASSERT_TRUE(put && putHereOver(*put, *opened));
  fs::remove(file);
  for (int i = 0; i < 200; ++i) {
    const fs::path other = temp.path() / ("other-" + std::to_string(i));
    std::ofstream(other) << "another's";
    const std::optional<FileIdentity> made = identityOf(other);
    ASSERT_TRUE(made);
    if (made->inode != put->inode) continue;
    fs::rename(other, file);
    EXPECT_FALSE(putHereOver(*identityOf(file), *opened)) << "a file given the inode of one put here and removed";
    return;
  }
  GTEST_SKIP() << "the file system gave the freed inode to none of the files made after";
}

// A file's identity holds the handle the file system gives it: a new file on the inode of a removed
// one, made within the same tick of the clock, is another file all the same.
TEST(FileIdentityTest, ANewFileOnTheInodeOfARemovedOneIsAnother) {
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  int reused = 0;
  for (int i = 0; i < 50; ++i) {
    std::ofstream(file) << "first";
    const std::optional<FileIdentity> first = identityOf(file);
    fs::remove(file);
    std::ofstream(file) << "second";
    const std::optional<FileIdentity> second = identityOf(file);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->sure() && second->sure()) << "this file system gives no handles";
    reused += first->inode == second->inode;
    EXPECT_NE(*first, *second) << "the identity of a removed file given to a new one";
    fs::remove(file);
  }
  if (reused == 0) GTEST_SKIP() << "the file system gave no freed inode again";
}

// Where identities are unsure (no handle, no birth time), nothing is taken for a file this process
// put at the name or made there: the callers compare what the files hold.
TEST(FileIdentityTest, AnUnsureIdentityVouchesForNothing) {
  const test::IdentitiesWithoutHandles fileSystem(true);
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  std::ofstream(file) << "opened";
  const std::optional<FileIdentity> opened = identityOf(file);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->sure());
  EXPECT_FALSE(putHereOver(*opened, *opened));
  ASSERT_TRUE(ownNameOfLinked(file));
  EXPECT_FALSE(putHereOver(*identityOf(file), *opened));
  const fs::path made = temp.path() / "made";
  bool notRegular = false;
  const int fd = openRegular(made, O_RDWR | O_CREAT, notRegular);
  ASSERT_GE(fd, 0);
  ::close(fd);
  bool unsure = false;
  EXPECT_FALSE(madeHere(made, &unsure));
  EXPECT_TRUE(unsure);
}

}  // namespace
}  // namespace kv
