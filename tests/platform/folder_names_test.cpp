// A run that saves nothing removes the working files it made, and only those: an opening knows the
// very file it made, not whatever stands at the name later. An opening of a table knows the files
// this process put at its name over the one it opened, and no file another process put there. Where
// the file system gives no handle, the files are told apart by being held open.

#include "platform/folder_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "support/identities.h"
#include "support/open_files.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The file systems the tests stand in for: as this one is, and one without handles (an overlay).
const std::pair<IdentityStandIn, const char*> kAsItIsAndUnsure[] = {
    {IdentityStandIn::None, "identities as this file system gives them"},
    {IdentityStandIn::WithoutHandles, "identities unsure"},
};

TEST(MadeHere, IsTheVeryFileAnOpeningMadeNeverAnotherAtItsName) {
  for (const auto& [standIn, named] : kAsItIsAndUnsure) {
    SCOPED_TRACE(named);
    const test::IdentitiesAs fileSystem(standIn);
    test::TempFolder temp;
    // A run asks for the files it made under the folder's lock, held from before it made them.
    const FolderLock lock(temp.path());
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
    const FolderLock lock(temp.path());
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
// made, by another process say: that one is not the opening's. Where identities are unsure, the
// file made is held open, so that its inode goes to no other file.
TEST(MadeHere, IsNeverAnotherFileGivenTheInodeOfOneMadeHereAndRemoved) {
  for (const auto& [standIn, named] : kAsItIsAndUnsure) {
    SCOPED_TRACE(named);
    const test::IdentitiesAs fileSystem(standIn);
    test::TempFolder temp;
    const FolderLock lock(temp.path());
    const fs::path made = temp.path() / "L.txt";
    bool notRegular = false;
    const int fd = openRegular(made, O_RDWR | O_CREAT, notRegular);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat was {};
    ASSERT_EQ(::stat(made.c_str(), &was), 0);
    fs::remove(made);
    // Files are made until one takes the freed inode (none may, while it is held); each is put at
    // the name.
    for (int i = 0; i < 200; ++i) {
      const fs::path other = temp.path() / ("other-" + std::to_string(i));
      std::ofstream(other) << "another's";
      struct stat now {};
      ASSERT_EQ(::stat(other.c_str(), &now), 0);
      fs::rename(other, made);
      ASSERT_FALSE(madeHere(made)) << "a file made after the one made here was removed, try " << i;
      if (now.st_ino == was.st_ino) break;
    }
  }
}

// Where identities are unsure a file made here is held while it stands at the name it was made at
// and the process holds the folder's lock. One found elsewhere, or whose folder's lock was let go,
// is let go, and may come back: a file there that is not known may be it, and madeHere says it
// cannot tell. One removed cannot come back, nor can a file stand where none was made; nor can a
// process that could not hold the file it made tell it.
TEST(MadeHere, SaysWhereItCannotTell) {
  const auto make = [](const fs::path& name) {
    bool notRegular = false;
    const int fd = openRegular(name, O_RDWR | O_CREAT, notRegular);
    ASSERT_GE(fd, 0) << name;
    ::close(fd);
  };
  // The folder's lock, whose holder a run that asks is.
  enum class Lock { HeldThroughout, NeverTaken, LetGoBeforeAsking };
  struct Case {
    const char* name;
    IdentityStandIn standIn;
    std::function<void(const fs::path& folder)> act;  // ends with a file at L.txt
    bool made, unsure;
    Lock lock = Lock::HeldThroughout;
  };
  const Case cases[] = {
      {"made and left as it is", IdentityStandIn::WithoutHandles, [&](const fs::path& d) { make(d / "L.txt"); }, true,
       false},
      {"made, moved away and back", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) {
         make(d / "L.txt");
         fs::rename(d / "L.txt", d / "elsewhere");
         fs::rename(d / "elsewhere", d / "L.txt");
       },
       true, false},
      {"made, moved away, let go once another file is made, moved back", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) {
         make(d / "L.txt");
         fs::rename(d / "L.txt", d / "elsewhere");
         make(d / "V.txt");
         fs::rename(d / "elsewhere", d / "L.txt");
       },
       false, true},
      {"made and removed, another's file put there", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) {
         make(d / "L.txt");
         fs::remove(d / "L.txt");
         make(d / "V.txt");
         std::ofstream(d / "L.txt") << "another's";
       },
       false, false},
      {"another's file where none was made", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) {
         make(d / "V.txt");
         std::ofstream(d / "L.txt") << "another's";
       },
       false, false},
      {"made where no file can be held", IdentityStandIn::WithoutHandlesOrHolds,
       [&](const fs::path& d) { make(d / "L.txt"); }, false, true},
      // Nothing is held for a folder no step of the process holds: a process going through many
      // folders would hold the files of each.
      {"made without the folder's lock", IdentityStandIn::WithoutHandles, [&](const fs::path& d) { make(d / "L.txt"); },
       false, true, Lock::NeverTaken},
      {"made under the folder's lock, let go since", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) { make(d / "L.txt"); }, false, true, Lock::LetGoBeforeAsking},
      {"made under the lock of another folder", IdentityStandIn::WithoutHandles,
       [&](const fs::path& d) {
         const test::TempFolder other;
         const FolderLock elsewhere(other.path());
         make(d / "L.txt");
       },
       false, true, Lock::NeverTaken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::IdentitiesAs fileSystem(c.standIn);
    test::TempFolder temp;
    std::optional<FolderLock> lock;
    if (c.lock != Lock::NeverTaken) lock.emplace(temp.path());
    c.act(temp.path());
    if (c.lock == Lock::LetGoBeforeAsking) lock.reset();
    bool unsure = !c.unsure;
    EXPECT_EQ(madeHere(temp.path() / "L.txt", &unsure), c.made);
    EXPECT_EQ(unsure, c.unsure);
  }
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
  // Where identities are unsure, the file opened is held (as a window holds the file it read).
  for (const auto& [standIn, named] : kAsItIsAndUnsure)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + named);
      const test::IdentitiesAs fileSystem(standIn);
      // The earlier case's file is kept under another name: removed, its inode could go to a file
      // made within the same tick of the file system's clock, and so bear the same identity.
      if (fs::exists(file)) fs::rename(file, temp.path() / ("kept-" + std::to_string(kept++)));
      std::ofstream(file) << "opened";
      const HeldFile opened = HeldFile::at(file);
      ASSERT_TRUE(opened.certain());
      c.change();
      const std::optional<FileIdentity> now = identityOf(file);
      ASSERT_TRUE(now);
      EXPECT_EQ(putHereOver(*now, opened), c.putHere);
    }
}

// A file this process put at the name and removed frees its inode, which the file system may give to
// the next file made, by another process say: that one is not this process's. Where identities are
// unsure, the files put over one held are held too, so that their inodes go to no other file.
TEST(PutHereOver, IsNeverAnotherFileGivenTheInodeOfOneThisProcessPutThereAndRemoved) {
  for (const auto& [standIn, named] : kAsItIsAndUnsure) {
    SCOPED_TRACE(named);
    const test::IdentitiesAs fileSystem(standIn);
    test::TempFolder temp;
    const fs::path file = temp.path() / "inst.db";
    std::ofstream(file) << "opened";
    const HeldFile opened = HeldFile::at(file);
    ASSERT_TRUE(opened.certain());
    // The opened file keeps its second name, so that only the inode of the one put here is freed.
    ASSERT_TRUE(ownNameOfLinked(file));
    const std::optional<FileIdentity> put = identityOf(file);
    ASSERT_TRUE(put && putHereOver(*put, opened));
    fs::remove(file);
    for (int i = 0; i < 200; ++i) {
      const fs::path other = temp.path() / ("other-" + std::to_string(i));
      std::ofstream(other) << "another's";
      const std::optional<FileIdentity> made = identityOf(other);
      ASSERT_TRUE(made);
      fs::rename(other, file);
      ASSERT_FALSE(putHereOver(*identityOf(file), opened))
          << "a file made after the one put here was removed, try " << i;
      if (made->inode == put->inode) break;
    }
  }
}

// A file's identity holds the handle the file system gives it: a new file on the inode of a removed
// one, made within the same tick of the clock, is another file all the same. Where the file system
// keeps no birth time (ext3, NFS), only the handle's bytes (the inode's generation) tell them apart.
TEST(FileIdentityTest, ANewFileOnTheInodeOfARemovedOneIsAnother) {
  const std::pair<IdentityStandIn, const char*> fileSystems[] = {
      {IdentityStandIn::None, "as this file system gives them"},
      {IdentityStandIn::WithoutBirthTimes, "without birth times"},
  };
  for (const auto& [standIn, named] : fileSystems) {
    SCOPED_TRACE(named);
    const test::IdentitiesAs fileSystem(standIn);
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
      if (!first->sure())
        GTEST_SKIP() << "this file system gives no file handles (an overlay, a ramfs): a new file may bear a removed "
                        "one's identity there, and the program holds a file open to tell it apart (see the HeldFile "
                        "tests)";
      reused += first->inode == second->inode;
      EXPECT_NE(*first, *second) << "the identity of a removed file given to a new one";
      fs::remove(file);
    }
    if (reused == 0) GTEST_SKIP() << "the file system gave no freed inode again";
  }
}

// Where the file system gives no handle and keeps no birth time, an identity tells a file apart only
// while this process holds the file: not held, it vouches for nothing, not even for itself (another
// file may bear it now); held, it is told from every file made after it, and knows the files this
// process put at its name over it.
TEST(HeldFile, AnUnsureIdentityTellsOnlyWhileItsFileIsHeld) {
  const test::IdentitiesWithoutHandles fileSystem(true);
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  std::ofstream(file) << "opened";
  const std::optional<FileIdentity> looked = identityOf(file);
  ASSERT_TRUE(looked);
  EXPECT_FALSE(looked->sure());
  EXPECT_FALSE(putHereOver(*looked, *looked)) << "not held";
  const HeldFile held = HeldFile::at(file);
  ASSERT_TRUE(held.certain());
  EXPECT_EQ(held.identity(), looked);
  EXPECT_TRUE(putHereOver(*looked, held));
  EXPECT_FALSE(putHereOver(*looked, *looked)) << "held by another, since it was looked at only";
  // Removed, while held: no file made after it bears its identity.
  fs::remove(file);
  for (int i = 0; i < 200; ++i) {
    const fs::path other = temp.path() / ("other-" + std::to_string(i));
    std::ofstream(other) << "another's";
    fs::rename(other, file);
    ASSERT_FALSE(putHereOver(*HeldFile::at(file).identity(), held)) << "a file made after the one held, try " << i;
  }
  // An identity taken of a file not held tells nothing of a file held later that bears it: the
  // file looked at may have been removed, and its inode given to that one.
  const fs::path second = temp.path() / "rep.db";
  std::ofstream(second) << "looked at";
  const std::optional<FileIdentity> lookedAt = identityOf(second);
  ASSERT_TRUE(lookedAt);
  fs::remove(second);
  for (int i = 0; i < 200; ++i) {
    const fs::path other = temp.path() / ("another-" + std::to_string(i));
    std::ofstream(other) << "another's";
    fs::rename(other, second);
    const HeldFile there = HeldFile::at(second);
    ASSERT_FALSE(putHereOver(*there.identity(), *lookedAt)) << "a file made after the one looked at, try " << i;
    if (there.identity() == lookedAt) break;
  }
  // A file given a name of its own here is this process's, over the one held.
  std::ofstream(file) << "opened again";
  const HeldFile again = HeldFile::at(file);
  ASSERT_TRUE(ownNameOfLinked(file));
  EXPECT_TRUE(putHereOver(*identityOf(file), again));
  EXPECT_FALSE(putHereOver(*identityOf(file), held)) << "put over another file";
  // Where no file can be held, nothing is known of the files put.
  const test::IdentitiesAs nothingHeld(IdentityStandIn::WithoutHandlesOrHolds);
  std::ofstream(file) << "opened once more";
  const HeldFile unheld = HeldFile::at(file);
  ASSERT_TRUE(unheld.identity());
  EXPECT_FALSE(unheld.certain());
  ASSERT_TRUE(ownNameOfLinked(file));
  EXPECT_FALSE(putHereOver(*identityOf(file), unheld));
}

// What the process holds follows the files that stand where it made or put them, never the number
// of files it made or put: a file made here and removed, or moved away (an import moves the working
// files into backup/), is let go, and so is a file put over a held one once another is put over it.
TEST(HeldFile, WhatIsHeldFollowsTheFilesThatStand) {
  const test::IdentitiesWithoutHandles fileSystem(true);
  test::TempFolder temp;
  const FolderLock lock(temp.path());
  const std::size_t before = test::holdingOpenings();
  constexpr int kRounds = 100;
  const fs::path made = temp.path() / "L.txt";
  for (int i = 0; i < kRounds; ++i) {
    bool notRegular = false;
    const int fd = openRegular(made, O_RDWR | O_CREAT, notRegular);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(madeHere(made));
    if (i % 2) {
      fs::remove(made);
    } else {
      const fs::path backup = temp.path() / "backup" / std::to_string(i);
      fs::create_directories(backup);
      fs::rename(made, backup / "L.txt");
    }
  }
  EXPECT_LE(test::holdingOpenings(), before + 1) << "the files made, removed or moved away";
  const fs::path file = temp.path() / "inst.db";
  std::ofstream(file) << "opened";
  const HeldFile opened = HeldFile::at(file);
  for (int i = 0; i < kRounds; ++i) {
    std::string error;
    ASSERT_TRUE(replaceFile(file, "put back " + std::to_string(i), error)) << error;
    ASSERT_TRUE(putHereOver(*identityOf(file), opened)) << i;
  }
  EXPECT_LE(test::holdingOpenings(), before + 3) << "a file made, the one held and the last put over it";
}

}  // namespace
}  // namespace kv
