// One step at a time on a data folder: the lock a step takes before it reads what it may put back,
// held by another process, refuses every step and playback here; held by this process, it is
// counted, through whatever path the folder is reached.

#include "platform/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/folder_names.h"
#include "platform/record_file.h"
#include "platform/write_points.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A child process that takes the folder's lock, if it can, and holds it until the object goes
// (or, with `heldFor`, until that time has passed). With `then`, the child runs it once it holds
// the lock, before it lets the lock go.
class LockInAnotherProcess {
 public:
  explicit LockInAnotherProcess(const fs::path& folder, int how = LOCK_EX,
                                std::chrono::milliseconds heldFor = std::chrono::milliseconds(-1),
                                const std::function<void()>& then = {}) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      // A process of its own: the fork's copy of this one's counts must not answer for it.
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      const char held = fd >= 0 && ::flock(fd, how | LOCK_NB) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      if (heldFor.count() >= 0) {
        std::this_thread::sleep_for(heldFor / 2);
        if (then) then();
        std::this_thread::sleep_for(heldFor / 2);
        ::_exit(0);
      }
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

// Whether another process could take the folder's lock now, for a step and for a reading.
struct OtherProcessCould {
  bool step, read;
  bool operator==(const OtherProcessCould&) const = default;
};
OtherProcessCould otherProcessCould(const fs::path& folder) {
  const bool step = LockInAnotherProcess(folder, LOCK_EX).held();
  return {step, LockInAnotherProcess(folder, LOCK_SH).held()};
}
std::ostream& operator<<(std::ostream& out, const OtherProcessCould& c) {
  return out << "step " << c.step << ", read " << c.read;
}

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// What a step is told when only readings of another process hold the folder.
std::string readingElsewhere(const fs::path& folder) {
  return "Another kvartelo window or program is reading the data folder " + folder.string() +
         "; nothing was written. Try again once it has shown what it reads.";
}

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

// A reading goes beside another reading and never beside a step: what it reads is one whole set.
// A step goes beside nothing. A reading refused says nothing of writing, which is a step's word.
TEST(FolderLock, AReadingGoesBesideReadingsAndNeverBesideAStep) {
  struct Case {
    const char* name;
    int other;    // what another process holds
    LockUse use;  // what is asked here
    bool held;
  };
  const Case cases[] = {
      {"a reading beside a reading", LOCK_SH, LockUse::Read, true},
      {"a step beside a reading", LOCK_SH, LockUse::Step, false},
      {"a reading beside a step", LOCK_EX, LockUse::Read, false},
      {"a step beside a step", LOCK_EX, LockUse::Step, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    LockInAnotherProcess other(temp.path(), c.other);
    ASSERT_TRUE(other.held());
    const FolderLock lock(temp.path(), c.use, std::chrono::milliseconds(0));
    EXPECT_EQ(lock.held(), c.held) << lock.refusal();
    if (c.held) continue;
    EXPECT_TRUE(lock.busy());
    const std::string running = "Another step is running on the data folder " + temp.path().string() +
                                " (in another kvartelo window or program)";
    if (c.use == LockUse::Read)
      EXPECT_EQ(lock.refusal(), running + ", so the timetable cannot be read now. Try again once it has ended.");
    else if (c.other == LOCK_SH)
      EXPECT_EQ(lock.refusal(), readingElsewhere(temp.path()));
    else
      EXPECT_EQ(lock.refusal(), running + "; nothing was written. Try again once it has ended.");
  }
  // And as seen from the other side.
  test::TempFolder temp;
  {
    const FolderLock reading(temp.path(), LockUse::Read, std::chrono::milliseconds(0));
    ASSERT_TRUE(reading.held());
    EXPECT_EQ(otherProcessCould(temp.path()), (OtherProcessCould{false, true}));
  }
  {
    const FolderLock step(temp.path());
    ASSERT_TRUE(step.held());
    EXPECT_EQ(otherProcessCould(temp.path()), (OtherProcessCould{false, false}));
  }
  EXPECT_EQ(otherProcessCould(temp.path()), (OtherProcessCould{true, true}));
}

TEST(FolderLock, AReadingWaitsAShortWhileForAStepThatEnds) {
  test::TempFolder temp;
  const auto start = std::chrono::steady_clock::now();
  LockInAnotherProcess other(temp.path(), LOCK_EX, std::chrono::milliseconds(400));
  ASSERT_TRUE(other.held());
  const FolderLock reading(temp.path(), LockUse::Read, std::chrono::seconds(10));
  EXPECT_TRUE(reading.held()) << reading.refusal();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// A lock taken inside another of the same folder (a playback inside a step, a reading inside a
// step, a step inside a reading) lets nothing go when it ends: the outer one still holds the folder
// as it did, and lets it go at its own end.
TEST(FolderLock, ALockTakenInsideAnotherLetsNothingGoAtItsEnd) {
  struct Case {
    const char* name;
    LockUse outer;
    std::function<void(const fs::path& folder)> inner;
  };
  const auto inner = [](LockUse use) {
    return [use](const fs::path& folder) {
      const FolderLock lock(folder, use, std::chrono::milliseconds(0));
      EXPECT_TRUE(lock.held()) << lock.refusal();
    };
  };
  const Case cases[] = {
      {"a step inside a step", LockUse::Step, inner(LockUse::Step)},
      {"a reading inside a step", LockUse::Step, inner(LockUse::Read)},
      {"a reading inside a reading", LockUse::Read, inner(LockUse::Read)},
      {"a step inside a reading", LockUse::Read, inner(LockUse::Step)},
      {"a playback inside a step", LockUse::Step,
       [](const fs::path& folder) {
         write(folder / "L.txt", "now");
         { FileJournal left(folder, {{"L.txt", std::string("before")}}); }
         EXPECT_TRUE(playBackJournal(folder).done);
         EXPECT_EQ(test::bytesOfFile(folder / "L.txt"), "before");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const OtherProcessCould outerOnly{false, c.outer == LockUse::Read};
    {
      const FolderLock outer(temp.path(), c.outer, std::chrono::milliseconds(0));
      ASSERT_TRUE(outer.held()) << outer.refusal();
      c.inner(temp.path());
      EXPECT_TRUE(folderLockedHere(temp.path()));
      EXPECT_EQ(otherProcessCould(temp.path()), outerOnly);
    }
    EXPECT_FALSE(folderLockedHere(temp.path()));
    EXPECT_EQ(otherProcessCould(temp.path()), (OtherProcessCould{true, true}));
  }
}

// A step begun inside a reading of this process has the folder to itself, at once or never: no
// other process reads or runs a step beside it, and at its end the reading holds the folder shared
// again. Refused because another process reads as well, it says so, and the reading goes on
// holding the folder.
TEST(FolderLock, AStepInsideAReadingHoldsTheFolderAloneOrLeavesItToTheReading) {
  for (const bool otherReads : {false, true}) {
    SCOPED_TRACE(otherReads ? "another process reads" : "no other process");
    test::TempFolder temp;
    const fs::path folder = temp.path();
    std::optional<LockInAnotherProcess> other;
    if (otherReads) {
      ASSERT_TRUE(other.emplace(folder, LOCK_SH).held());
    }
    const FolderLock reading(folder, LockUse::Read, std::chrono::milliseconds(0));
    ASSERT_TRUE(reading.held()) << reading.refusal();
    {
      const auto start = std::chrono::steady_clock::now();
      const FolderLock step(folder, LockUse::Step, std::chrono::seconds(10));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "a step never waits";
      EXPECT_EQ(step.held(), !otherReads) << step.refusal();
      if (otherReads) {
        EXPECT_TRUE(step.busy());
        EXPECT_EQ(step.refusal(), readingElsewhere(folder));
      } else {
        EXPECT_EQ(otherProcessCould(folder), (OtherProcessCould{false, false}));
      }
    }
    other.reset();
    EXPECT_TRUE(reading.held());
    EXPECT_EQ(otherProcessCould(folder), (OtherProcessCould{false, true})) << "the reading holds the folder shared";
  }
}

// A step of another process may take the folder in the instant a step begun inside a reading here
// gives the reading its shared lock back: the reading then holds nothing, and knows it (it is no
// longer held, has no descriptor, and the folder counts as locked here no more). A lock taken
// afresh later is never the lost reading's.
TEST(FolderLock, AReadingThatLostTheFolderToAnotherStepKnowsIt) {
  test::TempFolder temp;
  const fs::path folder = temp.path();
  std::optional<LockInAnotherProcess> otherReading(std::in_place, folder, LOCK_SH), otherStep;
  ASSERT_TRUE(otherReading->held());
  FolderLock reading(folder, LockUse::Read, std::chrono::milliseconds(0));
  ASSERT_TRUE(reading.held()) << reading.refusal();
  int asked = 0;
  watchLocks([&](const char*) {
    if (++asked != 2) return;  // the shared lock asked back, the conversion refused
    otherReading.reset();
    otherStep.emplace(folder, LOCK_EX);
  });
  {
    const FolderLock step(folder);
    watchLocks({});
    ASSERT_TRUE(otherStep && otherStep->held());
    EXPECT_FALSE(step.held());
    EXPECT_EQ(step.refusal(), "Another step is running on the data folder " + folder.string() +
                                  " (in another kvartelo window or program); nothing was written. Try again once it "
                                  "has ended.");
  }
  EXPECT_FALSE(reading.held());
  EXPECT_EQ(reading.descriptor(), -1);
  EXPECT_FALSE(reading.atItsName());
  EXPECT_FALSE(folderLockedHere(folder));
  otherStep.reset();
  {
    const FolderLock again(folder, LockUse::Read, std::chrono::milliseconds(0));
    EXPECT_TRUE(again.held()) << again.refusal();
    EXPECT_TRUE(folderLockedHere(folder));
    EXPECT_FALSE(reading.held()) << "the lock taken afresh is not the lost reading's";
    EXPECT_EQ(otherProcessCould(folder), (OtherProcessCould{false, true}));
  }
  EXPECT_EQ(otherProcessCould(folder), (OtherProcessCould{true, true})) << "the lost reading holds nothing";
  reading.release();
  EXPECT_EQ(otherProcessCould(folder), (OtherProcessCould{true, true}));
}

// Another process may replace a file while this one holds no lock: an opening made before the lock
// was taken reads, and writes, the file at its name once the lock is held, not the one replaced.
TEST(FolderLock, AnOpeningMadeBeforeALockFollowsAFileReplacedWhileNoneWasHeld) {
  for (const LockUse use : {LockUse::Step, LockUse::Read}) {
    SCOPED_TRACE(use == LockUse::Step ? "a step" : "a reading");
    test::TempFolder temp;
    const fs::path file = temp.path() / "V.txt";
    write(file, "old ");
    RecordFile early;
    ASSERT_TRUE(early.open(file, 4)) << early.error();
    ASSERT_EQ(early.get(1), "old ");
    {
      const LockInAnotherProcess other(temp.path(), LOCK_EX, std::chrono::milliseconds(0), [&] {
        write(temp.path() / "V.txt.new", "new ");
        fs::rename(temp.path() / "V.txt.new", file);
      });
      ASSERT_TRUE(other.held());
    }
    const FolderLock lock(temp.path(), use, std::chrono::milliseconds(0));
    ASSERT_TRUE(lock.held()) << lock.refusal();
    EXPECT_EQ(early.get(1), "new ");
    if (use == LockUse::Read) continue;
    EXPECT_TRUE(early.put(2, "mine")) << early.error();
    EXPECT_EQ(test::bytesOfFile(file), "new mine");
  }
}

// The folder at the name is the one locked: a folder moved away while the lock waited for it, and
// another put at its name, is let go, and the one at the name is locked instead.
TEST(FolderLock, AFolderMovedAwayWhileTheLockWaitedIsNotTheOneLocked) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "data", away = temp.path() / "data.old";
  fs::create_directory(folder);
  LockInAnotherProcess other(folder, LOCK_EX, std::chrono::milliseconds(600), [&] {
    fs::rename(folder, away);
    fs::create_directory(folder);
  });
  ASSERT_TRUE(other.held());
  const FolderLock reading(folder, LockUse::Read, std::chrono::seconds(10));
  ASSERT_TRUE(reading.held()) << reading.refusal();
  ASSERT_TRUE(fs::exists(away)) << "the folder was not moved while the lock waited";
  EXPECT_TRUE(reading.atItsName());
  EXPECT_FALSE(LockInAnotherProcess(folder, LOCK_EX).held()) << "the folder at the name is not locked";
  EXPECT_TRUE(LockInAnotherProcess(away, LOCK_EX).held()) << "the folder moved away is still locked";
}

// A step keeps to the folder it locked: moved away, or another folder put at its name, every path
// into it still reaches the folder locked (a look, a reading, a file made, an opening of a
// record file, a journal), and what cannot be reached through it (a table the database engine
// opens by its path) is refused, naming the folder. Once the lock goes, the paths are the names'.
TEST(FolderLock, AStepKeepsToTheFolderItLockedWhateverStandsAtItsNameSince) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "data", away = temp.path() / "data.old";
  fs::create_directory(folder);
  write(folder / "L.txt", "locked");
  {
    FolderLock step(folder);
    ASSERT_TRUE(step.held());
    RecordFile early;
    ASSERT_TRUE(early.open(folder / "V.txt", 4));
    fs::rename(folder, away);
    fs::create_directory(folder);
    write(folder / "L.txt", "at the name");
    EXPECT_FALSE(step.atItsName());
    EXPECT_TRUE(folderLockedHere(folder));

    EXPECT_EQ(contentsAt(folder / "L.txt").bytes, std::optional<std::string>("locked"));
    EXPECT_EQ(kindAt(folder / "V.txt"), NameKind::Regular);
    RecordFile late;
    ASSERT_TRUE(late.open(folder / "W.txt", 4)) << late.error();
    EXPECT_TRUE(late.put(1, "late"));
    EXPECT_TRUE(early.put(1, "v"));
    std::string error;
    EXPECT_TRUE(replaceFile(folder / "L.txt", "put back", error)) << error;
    { FileJournal journal(folder, {{"L.txt", std::string("before")}}); }
    Database db;
    EXPECT_FALSE(db.open(folder / "opt1.db", true));
    EXPECT_EQ(db.problem(), "the data folder " + folder.string() +
                                " was moved away or replaced while the step ran, so the step stopped: nothing of it "
                                "was written in the folder that stands there now");
  }
  EXPECT_EQ(test::bytesOfFile(away / "L.txt"), "put back");
  EXPECT_EQ(test::bytesOfFile(away / "W.txt"), "late");
  EXPECT_EQ(test::bytesOfFile(away / "V.txt"), "v   ");
  EXPECT_TRUE(fs::exists(away / kJournalName));
  std::set<std::string> atTheName;
  for (const auto& e : fs::directory_iterator(folder)) atTheName.insert(e.path().filename().string());
  EXPECT_EQ(atTheName, std::set<std::string>{"L.txt"}) << "nothing of the step reached the folder at the name";
  EXPECT_EQ(test::bytesOfFile(folder / "L.txt"), "at the name");
  // The lock gone, a path is its name's again.
  EXPECT_EQ(contentsAt(folder / "L.txt").bytes, std::optional<std::string>("at the name"));
}

// However its name is written (relative, with "." parts and doubled or trailing slashes, through a
// link followed by ".." that leads above the link's target), a step locked through it keeps to the
// folder the system reaches by that name: the folder is at its name and its tables open; moved
// away and another put at the name, the step knows it, and a path into it still reaches the
// folder locked.
TEST(FolderLock, AStepLockedThroughAnyNameOfItsFolderKeepsToTheFolderTheNameReaches) {
  test::TempFolder temp;
  const fs::path top = fs::canonical(temp.path());
  fs::create_directories(top / "real" / "deep");
  fs::create_directories(top / "work");
  fs::create_directory_symlink("../real/deep", top / "work" / "lnk");
  const fs::path folder = top / "real" / "school", away = top / "real" / "school.old";
  struct Case {
    const char* name;
    fs::path path;  // a relative one from work/
  };
  const Case cases[] = {
      {"its plain path", folder},
      {"through the link and \"..\"", top / "work" / "lnk" / ".." / "school"},
      {"the same from work/", "lnk/../school"},
      {"with \".\" parts, doubled and trailing slashes", "./lnk/.//../school/"},
  };
  const fs::path was = fs::current_path();
  fs::current_path(top / "work");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::remove_all(away);
    fs::create_directory(folder);
    write(folder / "L.txt", "locked");
    FolderLock step(c.path);
    ASSERT_TRUE(step.held()) << step.refusal();
    EXPECT_TRUE(step.atItsName());
    Database db;
    EXPECT_TRUE(db.open(c.path / "opt1.db", true)) << db.problem();
    db.close();
    fs::rename(folder, away);
    fs::create_directory(folder);
    write(folder / "L.txt", "at the name");
    EXPECT_FALSE(step.atItsName());
    EXPECT_EQ(contentsAt(c.path / "L.txt").bytes, std::optional<std::string>("locked"));
    EXPECT_FALSE(db.open(c.path / "opt1.db", true));
  }
  fs::current_path(was);
}

// A path that leads out of the locked folder by a ".." ("data/../x") is not inside it: it is the
// name the system reaches, also once the folder locked was moved elsewhere.
TEST(FolderLock, APathThatLeadsOutOfTheLockedFolderIsTheSystems) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "data", away = temp.path() / "elsewhere" / "data";
  fs::create_directories(folder);
  fs::create_directories(away.parent_path());
  fs::create_directories(temp.path() / "x");
  write(temp.path() / "x" / "f", "beside the name");
  const FolderLock step(folder);
  ASSERT_TRUE(step.held()) << step.refusal();
  fs::rename(folder, away);
  fs::create_directory(folder);
  EXPECT_EQ(contentsAt(folder / ".." / "x" / "f").bytes, std::optional<std::string>("beside the name"));
}

}  // namespace
}  // namespace kv
