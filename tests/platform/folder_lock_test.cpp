// One step at a time on a data folder: the lock a step takes before it reads what it may put back,
// held by another process, refuses every step and playback here; held by this process, it is
// counted, through whatever path the folder is reached.

#include "platform/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_journal.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A child process that takes the folder's lock, if it can, and holds it until the object goes.
class LockInAnotherProcess {
 public:
  explicit LockInAnotherProcess(const fs::path& folder) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      // A process of its own: the fork's copy of this one's counts must not answer for it.
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char c;
      (void)!::read(release[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 'n';
    held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~LockInAnotherProcess() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TEST(FolderLock, IsCountedWithinTheProcessThroughAnyPathToTheFolder) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "data", link = temp.path() / "link";
  fs::create_directory(folder);
  fs::create_directory_symlink(folder, link);
  {
    const FolderLock outer(folder);
    ASSERT_TRUE(outer.held()) << outer.refusal();
    const FolderLock inner(link / "");
    EXPECT_TRUE(inner.held()) << inner.refusal();
    EXPECT_TRUE(folderLockedHere(link));
    LockInAnotherProcess other(folder);
    EXPECT_FALSE(other.held());
  }
  EXPECT_FALSE(folderLockedHere(folder));
  LockInAnotherProcess other(folder);
  EXPECT_TRUE(other.held());
  EXPECT_TRUE(fs::is_empty(folder)) << "nothing is made in the folder for the lock";
}

TEST(FolderLock, HeldByAnotherProcessRefusesEveryStepAndPlayback) {
  test::TempFolder temp;
  const fs::path folder = temp.path();
  write(folder / "L.txt", "now");
  {
    FileJournal left(folder, {{"L.txt", std::string("before")}});  // a step that is still running
  }
  const auto before = test::sha256OfFiles(folder);
  const std::string running = "Another step is running on the data folder " + folder.string() +
                              " (in another kvartelo window or program); nothing was written. Try again once it has "
                              "ended.";
  LockInAnotherProcess other(folder);
  ASSERT_TRUE(other.held());

  const FolderLock lock(folder);
  EXPECT_FALSE(lock.held());
  EXPECT_TRUE(lock.busy());
  EXPECT_EQ(lock.refusal(), running);

  const Playback p = playBackJournal(folder);
  EXPECT_TRUE(p.busy);
  EXPECT_FALSE(p.done);
  EXPECT_EQ(p.refusal(), running);
  EXPECT_EQ(p.told(), "") << "a step running elsewhere is not a step left undone";

  try {
    FileJournal journal(folder, {{"V.txt", std::nullopt}});
    ADD_FAILURE() << "a journal was written while another process ran a step";
  } catch (const JournalError& e) {
    EXPECT_EQ(std::string(e.what()), running);
  }
  EXPECT_EQ(test::sha256OfFiles(folder), before);
}

TEST(FolderLock, AFolderThatCannotBeOpenedIsNamedWithItsReason) {
  test::TempFolder temp;
  const FolderLock lock(temp.path() / "missing");
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.busy());
  EXPECT_EQ(lock.refusal(), "The data folder " + (temp.path() / "missing").string() +
                                " cannot be opened: No such file or directory; nothing was written.");
}

}  // namespace
}  // namespace kv
