// The working files as a set: a step that does not commit leaves every file byte for byte as it
// was (files it created removed), one that commits keeps what it wrote, a file that could not be
// put back is named and never emptied, and a step that a killed process left unfinished is undone
// from its journal before the next one.

#include "records/working_files_step.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "data/program.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/write_points.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/lock_elsewhere.h"
#include "support/open_files.h"
#include "support/pipe_guard.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// No file of this process grows beyond `bytes` (a write past that fails, as on a full disk) until
// the object goes.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &kept);
    oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = kept;
    l.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, oldSignal);
  }
  rlimit kept{};
  void (*oldSignal)(int) = nullptr;
};

// What a step begun on the folder says when it is refused; empty when it began.
std::string refusalOfAStep(const fs::path& folder) {
  try {
    WorkingFilesStep step(folder);
  } catch (const WorkingFileError& e) {
    return e.what();
  }
  return {};
}

class WorkingFilesStepTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    program.folder = folder();
    writeFile(folder() / "L.txt", std::string(160, 'L'));
    writeFile(folder() / "DI.txt", std::string(52, 'D'));
    writeFile(folder() / "c.txt", "");  // an empty file is kept as an empty file, not as none
    writeFile(folder() / "notes.txt", "not a working file");
  }
  // A step of a process killed before it ended (a child that ends without unwinding), which
  // wrote as writeThrough does: its journal is left in the folder.
  void leaveAKilledStep() {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      WorkingFiles wf(program);
      WorkingFilesStep step(folder());
      writeThrough(wf);
      ::_exit(0);
    }
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  }
  // Writes record 1 of L.txt and DI.txt, and creates V.txt, through the program's openings.
  void writeThrough(WorkingFiles& wf) {
    wf.recl.assign(std::string(80, 'x'));
    wf.put(WorkingFile::L, 1);
    wf.recdi.assign(std::string(52, 'y'));
    wf.put(WorkingFile::DI, 3);
    wf.recv.assign(std::string(80, 'v'));
    wf.put(WorkingFile::V, 1);
  }
  Program program;
};

TEST_F(WorkingFilesStepTest, WithoutCommitEveryFileIsPutBackAndNewOnesRemoved) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  {
    WorkingFilesStep step(folder());
    writeThrough(wf);
    ASSERT_NE(test::sha256OfFiles(folder()), before);
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
  EXPECT_FALSE(fs::exists(folder() / "V.txt"));
  // A file is put back as a new file in its place: a new opening reads the kept bytes.
  wf.closeAll();
  wf.get(WorkingFile::L, 1);
  EXPECT_EQ(std::string(wf.recl.bytes()), std::string(80, 'L'));
  EXPECT_EQ(wf.recordCount(WorkingFile::DI), 1);
}

TEST_F(WorkingFilesStepTest, ThrowingPastTheStepPutsTheFilesBack) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  EXPECT_THROW(
      {
        WorkingFilesStep step(folder());
        writeThrough(wf);
        throw WorkingFileError("The working file Y.txt cannot be opened");
      },
      WorkingFileError);
  wf.closeAll();
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

TEST_F(WorkingFilesStepTest, CommitKeepsWhatTheStepWrote) {
  WorkingFiles wf(program);
  {
    WorkingFilesStep step(folder());
    writeThrough(wf);
    step.commit();
  }
  wf.closeAll();
  EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), std::string(80, 'x') + std::string(80, 'L'));
  EXPECT_EQ(test::bytesOfFile(folder() / "V.txt"), std::string(80, 'v'));
  EXPECT_EQ(fs::file_size(folder() / "DI.txt"), 3u * 52);
  EXPECT_FALSE(fs::exists(folder() / kJournalName));
}

TEST_F(WorkingFilesStepTest, ExplicitRollbackReportsSuccessAndLeavesNothingForTheDestructor) {
  WorkingFiles wf(program);
  WorkingFilesStep step(folder());
  writeThrough(wf);
  EXPECT_TRUE(step.rollback());
  EXPECT_EQ(step.restoreProblem(), "");
  EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), std::string(160, 'L'));
  // Written after the rollback (through a new opening: the old one holds the file the step
  // wrote), the step is over and does not undo it when it goes.
  wf.closeAll();
  wf.put(WorkingFile::V, 1);
  EXPECT_TRUE(step.rollback());
  EXPECT_TRUE(fs::exists(folder() / "V.txt"));
}

// Nothing but a regular file under a working file's name is written: through a link a step would
// change a file outside the data folder (or nothing at all, and say it saved), a pipe would block.
// The step is refused by that name before anything is written, and so is every opening of the
// program; what a link leads to keeps its bytes and its mode.
TEST_F(WorkingFilesStepTest, WhatIsNoRegularFileUnderAWorkingFileNameRefusesTheStep) {
  const test::TempFolder outside;
  const fs::path notes = outside.path() / "notes.txt";
  struct Case {
    const char* what;
    WorkingFile file;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a link to a file outside", WorkingFile::X, [&](const fs::path& p) { fs::create_symlink(notes, p); }},
      {"a link to the null device", WorkingFile::L, [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"a link to a working file that is not there", WorkingFile::V,
       [&](const fs::path& p) { fs::create_symlink(outside.path() / "V.txt", p); }},
      {"a pipe", WorkingFile::DI, [](const fs::path& p) { test::putPipeAt(p); }},
      {"a folder", WorkingFile::Y,
       [](const fs::path& p) {
         fs::create_directory(p);
         writeFile(p / "inside", "kept");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(notes, "the planner's notes");
    fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path at = workingFilePath(folder(), c.file);
    fs::remove(at);
    c.make(at);
    const fs::file_type kind = fs::symlink_status(at).type();
    const auto before = test::sha256OfFiles(folder());
    test::endsAtOnce(at, [&] {
      EXPECT_EQ(refusalOfAStep(folder()), "The working file " + at.filename().string() + " in " + folder().string() +
                                              " is not a regular file (a link, a folder or a pipe stands under its "
                                              "name); nothing was written. Move it out of the data folder and try "
                                              "again.");
      WorkingFiles wf(program);
      EXPECT_THROW(wf.put(c.file, 1), WorkingFileError);
      wf.closeAll();
    });
    EXPECT_EQ(test::sha256OfFiles(folder()), before);
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    EXPECT_EQ(fs::symlink_status(at).type(), kind) << "left as it was";
    EXPECT_EQ(test::bytesOfFile(notes), "the planner's notes");
    EXPECT_EQ(fs::status(notes).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(outside.path() / "V.txt"));
    fs::remove_all(at);
  }
}

// A working file that cannot be read could not be put back: the step refuses to begin.
TEST_F(WorkingFilesStepTest, AnUnreadableWorkingFileRefusesTheStepBeforeAnythingIsWritten) {
  test::runUnprivileged(folder(), [&] {
    ::chmod((folder() / "DI.txt").c_str(), 0200);
    try {
      WorkingFilesStep step(folder());
      ADD_FAILURE() << "the step began";
    } catch (const WorkingFileError& e) {
      EXPECT_NE(std::string(e.what()).find("The working file DI.txt in "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
    ::chmod((folder() / "DI.txt").c_str(), 0644);
  });
}

// A working file that is not there yet cannot be made in a folder that cannot be written: the
// message names the folder.
TEST_F(WorkingFilesStepTest, AFolderThatCannotBeWrittenIsNamed) {
  test::runUnprivileged(folder(), [&] {
    ::chmod(folder().c_str(), 0555);
    WorkingFiles wf(program);
    try {
      wf.put(WorkingFile::V, 1);
      ADD_FAILURE() << "V.txt was made";
    } catch (const WorkingFileError& e) {
      EXPECT_EQ(std::string(e.what()), "The working file V.txt cannot be created: the data folder " +
                                           folder().string() + " cannot be written (Permission denied).");
    }
    ::chmod(folder().c_str(), 0755);
  });
}

// The journal holds the earlier bytes from before the first change to the end of the step.
TEST_F(WorkingFilesStepTest, TheJournalIsThereFromBeforeTheFirstChangeToTheEndOfTheStep) {
  for (bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "commit" : "rollback");
    WorkingFiles wf(program);
    {
      WorkingFilesStep step(folder());
      EXPECT_TRUE(fs::exists(folder() / kJournalName));
      EXPECT_FALSE(fs::exists(folder() / (std::string(kJournalName) + ".new")));
      writeThrough(wf);
      wf.closeAll();
      if (commit) step.commit();
    }
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
  }
}

// A process killed in the middle of a step (here a child that ends without unwinding) leaves
// its journal: the next step, or the start of the program, puts every file back first.
TEST_F(WorkingFilesStepTest, AStepThatNeverEndedIsUndoneBeforeTheNext) {
  const auto before = test::sha256OfFiles(folder());
  auto killedStep = [&] {
    leaveAKilledStep();
    ASSERT_TRUE(fs::exists(folder() / kJournalName));
    ASSERT_NE(test::sha256OfFiles(folder()), before);
  };

  killedStep();
  EXPECT_EQ(undoUnfinishedStep(folder()),
            "The last step on the working files did not end (the program was stopped while it wrote them, or they "
            "could not be put back at its end). It was "
            "undone: the working files are as they were before it (DI.txt, L.txt put back; V.txt removed).");
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
  EXPECT_EQ(undoUnfinishedStep(folder()), "") << "nothing left to undo";

  killedStep();
  {
    WorkingFilesStep next(folder());
    EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), std::string(160, 'L'));
    EXPECT_FALSE(fs::exists(folder() / "V.txt"));
    next.commit();
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// When the writes keep failing (the disk full, here a limit on the size of a file), the put back
// of L.txt fails too: L.txt stays as the step left it, never emptied, and the journal keeps its
// earlier bytes, which go back once writes work again.
TEST_F(WorkingFilesStepTest, APutBackUnderAWriteThatKeepsFailingLeavesTheOldBytes) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  std::string problem, outcome;
  std::string written;
  {
    WorkingFilesStep step(folder());
    {
      const FileSizeLimit limit(100);
      try {
        wf.recl.assign(std::string(80, 'x'));
        wf.put(WorkingFile::L, 1);  // within the limit
        wf.put(WorkingFile::L, 2);  // beyond it
        ADD_FAILURE() << "the write went through";
      } catch (const WorkingFileError&) {
        wf.closeAll();
        written = test::bytesOfFile(folder() / "L.txt");
        EXPECT_FALSE(step.rollback());
      }
    }
    problem = step.restoreProblem();
    outcome = step.rollbackOutcome();
  }
  EXPECT_EQ(problem, "L.txt");
  EXPECT_EQ(outcome,
            "L.txt could not be put back as it was: .L.txt.put-back cannot be written: File too large. The journal in "
            "the data folder keeps the earlier bytes: every step on the working files puts them back first, and is "
            "refused until it can.");
  // Record 2 got as far as the limit: a torn record, as a full disk leaves it.
  EXPECT_EQ(written, std::string(100, 'x') + std::string(60, 'L'));
  EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), written) << "left as the step left it, not emptied";
  EXPECT_TRUE(fs::exists(folder() / kJournalName));
  EXPECT_FALSE(fs::exists(folder() / ".L.txt.put-back"));

  // Writes work again: the next step puts L.txt back first.
  {
    WorkingFilesStep next(folder());
    next.commit();
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A step inside another of the same folder (the benchmark keeps the folder around a phase that
// is a step itself) writes no journal of its own: the outer one covers both.
TEST_F(WorkingFilesStepTest, AStepInsideAnotherOfTheSameFolderIsCoveredByTheOuterJournal) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  {
    WorkingFilesStep outer(folder());
    const std::string journal = test::bytesOfFile(folder() / kJournalName);
    {
      WorkingFilesStep inner(folder());
      EXPECT_EQ(test::bytesOfFile(folder() / kJournalName), journal);
      writeThrough(wf);
      inner.commit();
    }
    EXPECT_EQ(test::bytesOfFile(folder() / kJournalName), journal) << "the inner commit leaves the outer journal";
    wf.closeAll();
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A journal whose step still runs in another process is neither played back nor replaced.
TEST_F(WorkingFilesStepTest, AStepOfAnotherProcessStillRunningIsLeftAlone) {
  FileJournal running(folder(), {{"L.txt", std::string(160, 'L')}});
  const std::string journal = test::bytesOfFile(folder() / kJournalName);
  writeFile(folder() / "L.txt", std::string(160, 'n'));
  EXPECT_EQ(undoUnfinishedStep(folder()), "");
  EXPECT_EQ(refusalOfAStep(folder()), "Another step is running on the data folder " + folder().string() +
                                          " (in another kvartelo window or program); nothing was written. Try "
                                          "again once it has ended.");
  EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), std::string(160, 'n'));
  EXPECT_EQ(test::bytesOfFile(folder() / kJournalName), journal);
}

// A journal that is not whole cannot be trusted: it is moved aside and said, with what it means
// for the working files; the step that finds it goes no further, the next one goes on.
TEST_F(WorkingFilesStepTest, ADamagedJournalIsMovedAsideAndSaid) {
  const fs::path journal = folder() / kJournalName;
  const std::string aside = journal.string() + ".damaged";
  auto moved = [&](const std::string& to) {
    return "The last step on the working files did not end, and its journal " + journal.string() +
           " is damaged and cannot be played back; it was moved to " + to +
           ". The working files may hold that step half written: show the timetable to check it, or build it again. "
           "Nothing was written; the next step goes on with the working files as they are.";
  };
  auto damage = [&] {
    { FileJournal j(folder(), {{"L.txt", std::string(160, 'L')}}); }
    std::string bytes = test::bytesOfFile(journal);
    bytes[bytes.size() / 2] ^= 1;
    writeFile(journal, bytes);
    return bytes;
  };
  // At the start.
  std::string bytes = damage();
  EXPECT_EQ(undoUnfinishedStep(folder()), moved(aside));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(test::bytesOfFile(aside), bytes);
  { WorkingFilesStep next(folder()); }
  // Before a step: the second goes beside the first.
  const std::string first = bytes;
  bytes = damage();
  EXPECT_EQ(refusalOfAStep(folder()), moved(aside + ".2"));
  EXPECT_EQ(test::bytesOfFile(aside), first) << "the earlier one is kept";
  EXPECT_EQ(test::bytesOfFile(aside + ".2"), bytes);
  WorkingFilesStep step(folder());
  step.commit();
}

// The names beside the first are tried up to .damaged.1000: with every one taken, the journal
// stays and every step is refused, saying why.
TEST_F(WorkingFilesStepTest, WithEveryNameBesideItTakenADamagedJournalStays) {
  const fs::path journal = folder() / kJournalName;
  writeFile(journal, "not a journal");
  writeFile(journal.string() + ".damaged", "1");
  for (int n = 2; n <= 1000; ++n) writeFile(journal.string() + ".damaged." + std::to_string(n), std::to_string(n));
  const std::string told =
      "The last step on the working files did not end, and its journal " + journal.string() +
      " is damaged and cannot be played back; it cannot be moved to " + journal.string() +
      ".damaged either (every name from working-files.journal.damaged to working-files.journal.damaged.1000 is "
      "taken), so it stays, and every step on the working files is refused while it is there. The working files "
      "may hold that step half written: once the journal is moved out of the data folder, show the timetable to "
      "check it, or build it again. Nothing was written.";
  EXPECT_EQ(undoUnfinishedStep(folder()), told);
  EXPECT_EQ(test::bytesOfFile(journal), "not a journal");
  EXPECT_EQ(test::bytesOfFile(journal.string() + ".damaged.1000"), "1000");
  fs::remove(journal.string() + ".damaged.517");
  EXPECT_NE(undoUnfinishedStep(folder()).find("it was moved to " + journal.string() + ".damaged.517."),
            std::string::npos);
  EXPECT_EQ(test::bytesOfFile(journal.string() + ".damaged.517"), "not a journal");
}

// A journal that cannot be opened is not called damaged: it stays, and every step tries it again.
TEST_F(WorkingFilesStepTest, AJournalThatCannotBeOpenedStaysAndEveryStepTriesItAgain) {
  { FileJournal j(folder(), {{"L.txt", std::string(160, 'L')}}); }
  const fs::path journal = folder() / kJournalName;
  const std::string told = "The last step on the working files did not end and cannot be undone: the journal " +
                           journal.string() + " cannot be opened: " + std::strerror(EACCES) +
                           ". The journal stays, and every step on the working files plays it back first and is "
                           "refused until it can. Nothing was written.";
  test::runUnprivileged(folder(), [&] {
    ::chmod(journal.c_str(), 0);
    EXPECT_EQ(undoUnfinishedStep(folder()), told);
    for (int time = 1; time <= 2; ++time) {
      EXPECT_EQ(refusalOfAStep(folder()), told);
    }
    EXPECT_FALSE(fs::exists(folder() / (std::string(kJournalName) + ".damaged")));
    ::chmod(journal.c_str(), 0644);
  });
  // Once it can be read, it is played back.
  EXPECT_NE(undoUnfinishedStep(folder()).find("It was undone"), std::string::npos);
  EXPECT_FALSE(fs::exists(journal));
}

// A step run as root on the planner's folder and killed leaves its journal (or the journal it
// was writing) root's, which the planner may not write: the planner's next step still plays it
// back, since that only reads it and takes its name away, which the planner's folder allows, and
// goes on.
TEST_F(WorkingFilesStepTest, AJournalLeftByRootIsPlayedBackByThePlannersNextStep) {
  const fs::path journal = folder() / kJournalName;
  const fs::path newJournal = folder() / (std::string(kJournalName) + ".new");
  struct Case {
    const char* what;
    std::function<void()> killedAsRoot;
    fs::path left;
    std::string told;
  } cases[] = {
      {"killed as it wrote the working files", [&] { leaveAKilledStep(); }, journal,
       "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
       "not be put back at its end). It was undone: the working files are as they were before it (DI.txt, L.txt put "
       "back; V.txt removed)."},
      {"killed as it wrote its journal",
       [&] {
         const pid_t pid = ::fork();
         ASSERT_GE(pid, 0);
         if (pid == 0) {
           watchWritePoints([](long, const char*) { ::_exit(0); });  // before the journal takes its name
           WorkingFilesStep step(folder());
           ::_exit(1);
         }
         ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
       },
       newJournal, ""},
  };
  const auto before = test::sha256OfFiles(folder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::runUnprivileged(
        folder(),
        [&] {
          WorkingFiles wf(program);
          {
            WorkingFilesStep step(folder());
            EXPECT_EQ(step.undone(), c.told);
            EXPECT_FALSE(fs::exists(newJournal));
            auto now = test::sha256OfFiles(folder());
            now.erase(kJournalName);
            EXPECT_EQ(now, before) << "undone whole";
            writeThrough(wf);
            wf.closeAll();
            step.commit();
          }
          EXPECT_FALSE(fs::exists(journal));
          EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), std::string(80, 'x') + std::string(80, 'L'));
        },
        [&] {
          c.killedAsRoot();
          struct stat st {};
          ASSERT_EQ(::lstat(c.left.c_str(), &st), 0);
          EXPECT_EQ(st.st_uid, ::geteuid());
          EXPECT_EQ(st.st_mode & 0002, 0u) << "not the planner's to write";
        });
    for (const fs::path& left : {journal, newJournal, folder() / "V.txt"}) fs::remove(left);
    writeFile(folder() / "L.txt", std::string(160, 'L'));
    writeFile(folder() / "DI.txt", std::string(52, 'D'));
    ASSERT_EQ(test::sha256OfFiles(folder()), before);
  }
}

// What stands under the journal's name and is no file is neither opened nor read (a pipe would
// block, a device be read without end): it stays, and every step is refused until it is gone.
TEST_F(WorkingFilesStepTest, WhatIsNoFileUnderTheJournalsNameIsRefusedUnopened) {
  const fs::path journal = folder() / kJournalName;
  struct Thing {
    const char* name;
    std::function<void()> put;
  } things[] = {
      {"a folder", [&] { fs::create_directory(journal); }},
      {"a pipe", [&] { test::putPipeAt(journal); }},
      {"a link to the zero device", [&] { fs::create_symlink("/dev/zero", journal); }},
      {"a link to a whole journal",
       [&] {
         { FileJournal j(folder(), {{"L.txt", std::string(160, 'L')}}); }
         fs::rename(journal, folder() / "elsewhere");
         fs::create_symlink(folder() / "elsewhere", journal);
       }},
  };
  const std::string told = "The last step on the working files did not end and cannot be undone: the journal " +
                           journal.string() +
                           " cannot be opened: it is not a regular file. It stays, and every step on the working "
                           "files is refused until it is gone. Nothing was written.";
  for (const Thing& t : things) {
    SCOPED_TRACE(t.name);
    t.put();
    const auto before = test::sha256OfFiles(folder());
    test::endsAtOnce(journal, [&] {
      EXPECT_EQ(undoUnfinishedStep(folder()), told);
      for (int time = 1; time <= 2; ++time) {
        EXPECT_EQ(refusalOfAStep(folder()), told);
      }
    });
    EXPECT_EQ(test::sha256OfFiles(folder()), before);
    EXPECT_FALSE(fs::exists(folder() / (std::string(kJournalName) + ".damaged")));
    fs::remove_all(journal);
    // Gone, it stops nothing.
    { WorkingFilesStep step(folder()); }
  }
}

// What can stand under one of the program's own temporary names. Each name is made anew by an
// exclusive create that follows no link: a regular file left there by a run that was cut short
// (even a second name of a file outside) is removed first; anything else is neither followed nor
// opened, and what needs the name is refused, naming it.
struct AtTemporaryName {
  const char* what;
  std::function<void(const fs::path& at, const fs::path& outside)> put;
  bool inTheWay;
};
const AtTemporaryName kAtTemporaryNames[] = {
    {"a link to a file outside", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); },
     true},
    {"a link to a name outside where nothing is",
     [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside.parent_path() / "made", at); }, true},
    {"a pipe", [](const fs::path& at, const fs::path&) { test::putPipeAt(at); }, true},
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, true},
    {"a second name of a file outside",
     [](const fs::path& at, const fs::path& outside) { fs::create_hard_link(outside, at); }, false},
    {"a file left by a run that was cut short", [](const fs::path& at, const fs::path&) { writeFile(at, "half"); },
     false},
};

// A planner's file outside the data folder, which no step may change.
class OutsideFile {
 public:
  OutsideFile() { writeFile(path_, kBytes); fs::permissions(path_, kMode); }
  const fs::path& path() const { return path_; }
  void expectUnchanged() const {
    EXPECT_EQ(test::bytesOfFile(path_), kBytes);
    EXPECT_EQ(fs::status(path_).permissions(), kMode);
    EXPECT_FALSE(fs::exists(path_.parent_path() / "made"));
  }

 private:
  static constexpr const char* kBytes = "the planner's notes";
  static constexpr fs::perms kMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  test::TempFolder folder_;
  fs::path path_ = folder_.path() / "notes.txt";
};

TEST_F(WorkingFilesStepTest, WhatStandsAtTheJournalsTemporaryNameIsNeverFollowed) {
  const fs::path at = folder() / (std::string(kJournalName) + ".new");
  for (const AtTemporaryName& t : kAtTemporaryNames) {
    SCOPED_TRACE(t.what);
    const OutsideFile outside;
    t.put(at, outside.path());
    const auto before = test::sha256OfFiles(folder());
    std::string refused;
    test::endsAtOnce(at, [&] {
      EXPECT_EQ(undoUnfinishedStep(folder()), "");
      refused = refusalOfAStep(folder());
    });
    if (t.inTheWay) {
      EXPECT_EQ(refused, "The journal of the working files cannot be made: " + at.string() +
                             " is not a file of its own (a link, a folder or a pipe stands under that name); nothing "
                             "was written. Move it out of the data folder and try again.");
      EXPECT_EQ(test::sha256OfFiles(folder()), before);
    } else {
      EXPECT_EQ(refused, "");
      EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
    }
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    outside.expectUnchanged();
    fs::remove_all(at);
  }
}

// The put back of a working file, by a step that did not commit and by the playback of the
// journal that a killed step left (at the start, or before the next step). What is in the way
// from the start refuses the step before it writes anything, naming it; what comes there during
// the step is found at its put back, which says why the file is not back.
TEST_F(WorkingFilesStepTest, WhatStandsAtAPutBackNameIsNeverFollowed) {
  const fs::path at = folder() / ".L.txt.put-back";
  const auto before = test::sha256OfFiles(folder());
  enum class When { AtTheStart, DuringTheStep, AtThePlayback };
  const std::pair<When, const char*> whens[] = {{When::AtTheStart, ", there when the step begins"},
                                                {When::DuringTheStep, ", put there during the step"},
                                                {When::AtThePlayback, ", at the playback"}};
  for (const AtTemporaryName& t : kAtTemporaryNames)
    for (const auto& [when, whenText] : whens) {
      SCOPED_TRACE(std::string(t.what) + whenText);
      const OutsideFile outside;
      std::string told;
      std::map<std::string, std::string> placed;  // the folder with the thing put there at the start
      if (when == When::AtThePlayback) {
        leaveAKilledStep();
        t.put(at, outside.path());
        test::endsAtOnce(at, [&] { told = undoUnfinishedStep(folder()); });
      } else {
        if (when == When::AtTheStart) {
          t.put(at, outside.path());
          placed = test::sha256OfFiles(folder());
        }
        WorkingFiles wf(program);
        test::endsAtOnce(at, [&] {
          try {
            WorkingFilesStep step(folder());
            writeThrough(wf);
            wf.closeAll();
            if (when == When::DuringTheStep) t.put(at, outside.path());
            step.rollback();
            told = step.rollbackOutcome();
          } catch (const WorkingFileError& e) {
            told = e.what();
          }
        });
      }
      if (!t.inTheWay) {
        if (when == When::AtThePlayback)
          EXPECT_EQ(told.rfind("The last step on the working files did not end (", 0), 0u) << told;
        else
          EXPECT_EQ(told, "The working files are as they were before the step.");
        EXPECT_FALSE(fs::exists(fs::symlink_status(at)));
      } else if (when == When::AtTheStart) {
        EXPECT_EQ(told, "What stands under the name .L.txt.put-back in " + folder().string() +
                            ", where L.txt would be put back if the step failed, is not a regular file (a link, a "
                            "folder or a pipe); nothing was written. Move it out of the data folder and try again.");
        EXPECT_FALSE(fs::exists(folder() / kJournalName));
        EXPECT_EQ(test::sha256OfFiles(folder()), placed) << "nothing written";
        fs::remove_all(at);
      } else {
        const std::string why = "what stands under the name .L.txt.put-back in " + folder().string() +
                                " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
        EXPECT_EQ(told, when == When::AtThePlayback
                            ? "The last step on the working files did not end and was undone only in part: DI.txt put "
                              "back, V.txt removed, but L.txt cannot be put back: " +
                                  why +
                                  ". The journal stays, and every step on the working files plays it back first and "
                                  "is refused until it can. Nothing else was written."
                            : "Put back as they were: DI.txt. Removed, as the step had made them: V.txt. L.txt could "
                              "not be put back as it was: " + why +
                                  ". The journal in the data folder keeps the earlier bytes: every step on the "
                                  "working files puts them back first, and is refused until it can.");
        EXPECT_TRUE(fs::exists(folder() / kJournalName));
        fs::remove_all(at);
        EXPECT_NE(undoUnfinishedStep(folder()).find("It was undone"), std::string::npos);
      }
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder() / "L.txt")));
      EXPECT_EQ(test::sha256OfFiles(folder()), before);
      outside.expectUnchanged();
    }
}

// Any working file may need its put back, there or not when the step begins: every one's name is
// looked at before the step writes.
TEST_F(WorkingFilesStepTest, EveryPutBackNameIsLookedAtBeforeTheStepWrites) {
  const auto before = test::sha256OfFiles(folder());
  for (int i = 0; i < kWorkingFileCount; ++i) {
    const fs::path file = workingFilePath(folder(), static_cast<WorkingFile>(i));
    SCOPED_TRACE(file.filename().string());
    const fs::path at = putBackPath(file);
    fs::create_directory(at);
    EXPECT_EQ(refusalOfAStep(folder()), "What stands under the name " + at.filename().string() + " in " +
                                            folder().string() + ", where " + file.filename().string() +
                                            " would be put back if the step failed, is not a regular file (a "
                                            "link, a folder or a pipe); nothing was written. Move it out of the data "
                                            "folder and try again.");
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    fs::remove(at);
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A playback that puts some files back and then fails at one (the disk full) says which files are
// back and which are not; the next playback, once writes work, puts back the rest.
TEST_F(WorkingFilesStepTest, APlaybackStoppedPartWaySaysWhichFilesAreBack) {
  const auto before = test::sha256OfFiles(folder());
  leaveAKilledStep();
  std::string told;
  {
    // DI.txt (52 bytes) fits, L.txt (160) does not; V.txt, made by the step, is only removed.
    const FileSizeLimit limit(100);
    told = undoUnfinishedStep(folder());
  }
  EXPECT_EQ(told,
            "The last step on the working files did not end and was undone only in part: DI.txt put back, V.txt "
            "removed, but L.txt cannot be put back: .L.txt.put-back cannot be written: File too large. The journal stays, and "
            "every step on the working files plays it back first and is refused until it can. Nothing else was "
            "written.");
  EXPECT_EQ(test::bytesOfFile(folder() / "DI.txt"), std::string(52, 'D'));
  EXPECT_FALSE(fs::exists(folder() / "V.txt"));
  EXPECT_NE(test::bytesOfFile(folder() / "L.txt"), std::string(160, 'L'));
  EXPECT_TRUE(fs::exists(folder() / kJournalName));
  EXPECT_EQ(undoUnfinishedStep(folder()),
            "The last step on the working files did not end (the program was stopped while it wrote them, or they "
            "could not be put back at its end). It was undone: the working files are as they were before it (L.txt "
            "put back).");
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A put back makes a regular file at the name with the mode the file had there, 0644 when none
// stood there: never the mode of what a link standing there leads to, which stays as it was.
TEST_F(WorkingFilesStepTest, APutBackGivesTheFileItsOwnModeNeverALinksTarget) {
  const test::TempFolder outside;
  const fs::path target = outside.path() / "open-to-all";
  const fs::path l = folder() / "L.txt";
  struct Case {
    const char* what;
    std::function<void()> put;  // in place of L.txt after the killed step
    fs::perms mode;             // of L.txt once put back
  };
  const fs::perms defaultMode =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
  const Case cases[] = {
      {"a link to a file of mode 0777",
       [&] {
         fs::remove(l);
         fs::create_symlink(target, l);
       },
       defaultMode},
      {"the file, of mode 0640",
       [&] { fs::permissions(l, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read); },
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"nothing", [&] { fs::remove(l); }, defaultMode},
  };
  for (const Case& c : cases)
    for (const bool atPlayback : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (atPlayback ? ", at the playback" : ", at the step's own put back"));
      writeFile(target, "the planner's");
      fs::permissions(target, fs::perms::all);
      if (atPlayback) {
        leaveAKilledStep();
        c.put();
        EXPECT_EQ(undoUnfinishedStep(folder()).rfind("The last step on the working files did not end (", 0), 0u);
      } else {
        WorkingFiles wf(program);
        WorkingFilesStep step(folder());
        writeThrough(wf);
        wf.closeAll();
        c.put();
        EXPECT_TRUE(step.rollback()) << step.rollbackOutcome();
      }
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(l)));
      EXPECT_EQ(test::bytesOfFile(l), std::string(160, 'L'));
      EXPECT_EQ(fs::symlink_status(l).permissions(), c.mode);
      EXPECT_EQ(fs::status(target).permissions(), fs::perms::all);
      EXPECT_EQ(test::bytesOfFile(target), "the planner's");
      fs::permissions(l, defaultMode);
    }
}

// A working file with a second name (a hard link, as a snapshot made with cp -al leaves) is given
// a name of its own before anything writes it: the snapshot keeps its bytes after a step that is
// put back and after one that commits, also when the program opened the file before the step.
TEST_F(WorkingFilesStepTest, AWorkingFileWithASecondNameIsGivenOneOfItsOwnBeforeItIsWritten) {
  struct Case {
    const char* what;
    bool openedBefore;  // the program's opening of L.txt made before the step
    bool commit;
  };
  const Case cases[] = {
      {"a step put back", false, false},
      {"a step that commits", false, true},
      {"a step that commits through an opening made before it", true, true},
  };
  const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempFolder snapshot;
    const fs::path l = folder() / "L.txt";
    writeFile(l, std::string(160, 'L'));
    fs::permissions(l, mode);
    fs::create_hard_link(l, snapshot.path() / "L.txt");
    fs::create_hard_link(folder() / "DI.txt", snapshot.path() / "DI.txt");
    const auto kept = test::sha256OfFiles(snapshot.path());
    WorkingFiles wf(program);
    if (c.openedBefore) wf.get(WorkingFile::L, 1);
    {
      WorkingFilesStep step(folder());
      writeThrough(wf);
      wf.closeAll();
      if (c.commit) step.commit();
    }
    EXPECT_EQ(test::sha256OfFiles(snapshot.path()), kept) << "the other name changed";
    EXPECT_EQ(fs::hard_link_count(snapshot.path() / "L.txt"), 1u);
    EXPECT_EQ(fs::hard_link_count(l), 1u);
    EXPECT_EQ(fs::status(l).permissions(), mode);
    EXPECT_EQ(test::bytesOfFile(l), c.commit ? std::string(80, 'x') + std::string(80, 'L') : std::string(160, 'L'));
    fs::remove(folder() / "V.txt");
    writeFile(folder() / "DI.txt", std::string(52, 'D'));
  }
}

// One that cannot be given a name of its own (the folder cannot be written) is never written.
TEST_F(WorkingFilesStepTest, AWorkingFileThatKeepsASecondNameIsNeverWritten) {
  const test::TempFolder snapshot;
  const fs::path l = folder() / "L.txt";
  fs::create_hard_link(l, snapshot.path() / "L.txt");
  test::runUnprivileged(folder(), [&] {
    ::chmod(folder().c_str(), 0555);
    WorkingFiles wf(program);
    wf.recl.assign(std::string(80, 'x'));
    try {
      wf.put(WorkingFile::L, 1);
      ADD_FAILURE() << "L.txt was written";
    } catch (const WorkingFileError& e) {
      EXPECT_EQ(std::string(e.what()), "The working file L.txt cannot be written (record 1): cannot write " +
                                           l.string() +
                                           ": it has a second name (a hard link), which a write would change too, and "
                                           "it cannot be given a name of its own: .L.txt.put-back cannot be made: " +
                                           std::strerror(EACCES));
    }
    wf.closeAll();
    ::chmod(folder().c_str(), 0755);
  });
  EXPECT_EQ(test::bytesOfFile(snapshot.path() / "L.txt"), std::string(160, 'L'));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A child process that does `work` and ends, waited for here. It takes no lock through this
// process's counts: a fork starts with none of the locks its parent holds counted as its own.
void inAnotherProcess(const std::function<void()>& work) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    watchLocks({});
    work();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A whole save of another process, of `bytes` into the working file `name`.
void saveOfAnotherProcessTo(const fs::path& folder, const std::string& name, const std::string& bytes) {
  inAnotherProcess([&] {
    WorkingFilesStep step(folder);
    writeFile(folder / name, bytes);
    step.commit();
  });
}
void saveOfAnotherProcess(const fs::path& folder, const std::string& bytes) {
  saveOfAnotherProcessTo(folder, "L.txt", bytes);
}

// Another process that runs a step on the folder for `heldFor`: the object is made once the step
// holds the folder, and waits for the process at its end.
class LockedElsewhere {
 public:
  LockedElsewhere(const fs::path& folder, std::chrono::milliseconds heldFor) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      watchLocks({});
      const FolderLock lock(folder);
      const char held = lock.held() ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      std::this_thread::sleep_for(heldFor);
      ::_exit(0);
    }
    ::close(ready[1]);
    char held = 'n';
    EXPECT_TRUE(::read(ready[0], &held, 1) == 1 && held == 'y') << "the other process could not lock the folder";
    ::close(ready[0]);
  }
  ~LockedElsewhere() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// What a step keeps to put back is read under its lock: a save of another process that lands
// just before the step takes the lock is what the step finds, and what it puts back; read before,
// the step's put back would undo that save.
TEST_F(WorkingFilesStepTest, WhatAStepKeepsIsWhatStandsOnceItHoldsTheLock) {
  bool saved = false;
  watchLocks([&](const char*) {
    if (saved) return;
    saved = true;
    saveOfAnotherProcess(folder(), "saved by another window");
  });
  {
    WorkingFilesStep step(folder());
    watchLocks({});
    ASSERT_TRUE(saved);
    writeFile(folder() / "L.txt", "this step's own, put back");
  }
  EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), "saved by another window");
}

// A window's save writes only over the timetable the window read: any change of another step
// since (another process's save, a file put back with other bytes) refuses it before anything is
// written; what is no change (a missing file the window's opening made empty, the inventory of
// variants, bytes put back as they were) does not.
TEST_F(WorkingFilesStepTest, AWindowsSaveIsRefusedWhenTheFilesChangedSinceItReadThem) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> meanwhile;
    bool refused;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, false},
      {"a missing file made empty", [](const fs::path& f) { writeFile(f / "V.txt", ""); }, false},
      {"the inventory of variants", [](const fs::path& f) { saveOfAnotherProcessTo(f, "c.txt", "variant"); }, false},
      {"the same bytes saved again", [](const fs::path& f) { saveOfAnotherProcess(f, std::string(160, 'L')); }, false},
      {"another process's save", [](const fs::path& f) { saveOfAnotherProcess(f, "another"); }, true},
      {"a file made by another step", [](const fs::path& f) { saveOfAnotherProcessTo(f, "X.txt", "x"); }, true},
      {"a file removed", [](const fs::path& f) { fs::remove(f / "DI.txt"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::remove(folder() / "V.txt");
    fs::remove(folder() / "X.txt");
    WorkingFilesSnapshot read;
    {
      WorkingFilesReading reading(folder());
      ASSERT_TRUE(reading.held()) << reading.refusal();
      read = WorkingFilesSnapshot::of(folder());
    }
    c.meanwhile(folder());
    const auto before = test::sha256OfFiles(folder());
    std::string refusal;
    try {
      WorkingFilesStep step(folder());
      step.requireAsRead(read);
      writeFile(folder() / "L.txt", "the window's save");
      step.commit();
      EXPECT_TRUE(step.committed() == WorkingFilesSnapshot::of(folder())) << "what the window holds from now on";
    } catch (const WorkingFileError& e) {
      refusal = e.what();
    }
    if (c.refused) {
      EXPECT_EQ(refusal,
                "The timetable was changed by another step (in another kvartelo window or program) since this window "
                "read it; nothing was saved. Open the window again to work on the timetable as it is now.");
      EXPECT_EQ(test::sha256OfFiles(folder()), before);
    } else {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(test::bytesOfFile(folder() / "L.txt"), "the window's save");
    }
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
  }
}

// A reading waits a short while for another process's step and then reads the whole set that
// step left; a step that runs longer refuses the reading, in a reader's words; a step a killed
// process left unfinished is undone first, and said so.
TEST_F(WorkingFilesStepTest, AReadingWaitsForAStepOfAnotherProcessAndPlaysBackOneLeft) {
  {
    LockedElsewhere other(folder(), std::chrono::milliseconds(300));
    WorkingFilesReading reading(folder(), std::chrono::seconds(10));
    EXPECT_TRUE(reading.held()) << reading.refusal();
  }
  {
    LockedElsewhere other(folder(), std::chrono::seconds(3));
    WorkingFilesReading reading(folder(), std::chrono::milliseconds(100));
    EXPECT_FALSE(reading.held());
    EXPECT_TRUE(reading.busy());
    EXPECT_EQ(reading.refusal(), "another step is running on the data folder " + folder().string() +
                                     " (in another kvartelo window or program), so the timetable cannot be read "
                                     "now. Try again once it has ended.");
  }
  const auto before = test::sha256OfFiles(folder());
  leaveAKilledStep();
  WorkingFilesReading reading(folder());
  EXPECT_TRUE(reading.held()) << reading.refusal();
  EXPECT_NE(reading.undone().find("It was undone"), std::string::npos) << reading.undone();
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A step killed after the reading's playback looked for its journal and before the reading's lock
// was taken: the reading finds its journal under the lock, plays it back, and reads the set as
// it was before that step, never the half of it the step wrote.
TEST_F(WorkingFilesStepTest, AReadingPlaysBackAStepKilledBetweenItsPlaybackAndItsLock) {
  const auto before = test::sha256OfFiles(folder());
  bool killed = false;
  watchLocks([&](const char*) {
    if (killed) return;
    killed = true;
    leaveAKilledStep();
  });
  WorkingFilesReading reading(folder());
  watchLocks({});
  ASSERT_TRUE(killed);
  EXPECT_TRUE(reading.held()) << reading.refusal();
  EXPECT_NE(reading.undone().find("It was undone"), std::string::npos) << reading.undone();
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// A reading inside a step of this process that keeps a journal (a step on the working files, the
// options run, an import) reads what the step wrote so far: the journal is the running step's,
// not one a killed step left, and stays.
TEST_F(WorkingFilesStepTest, AReadingInsideAJournaledStepOfThisProcessLeavesItsJournal) {
  using Inside = std::function<void()>;
  struct Case {
    const char* name;
    const char* file;  // a file the step changed
    std::function<void(const fs::path& folder, const Inside& inside)> step;
  };
  const auto journaled = [](JournalStep kind, const char* file) {
    return [kind, file](const fs::path& f, const Inside& inside) {
      FileJournal journal(f, {{file, std::nullopt}}, kind);
      writeFile(f / file, "the step's");
      inside();
      journal.discard();
    };
  };
  const Case cases[] = {
      {"a step on the working files", "L.txt",
       [](const fs::path& f, const Inside& inside) {
         WorkingFilesStep step(f);
         writeFile(f / "L.txt", "the step's");
         inside();
         step.commit();
       }},
      {"a run of the options steps", "opt1.db", journaled(JournalStep::OptionsRun, "opt1.db")},
      {"an import", "inst.db", journaled(JournalStep::Import, "inst.db")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.step(folder(), [&] {
      WorkingFilesReading reading(folder(), std::chrono::milliseconds(100));
      EXPECT_TRUE(reading.held()) << reading.refusal();
      EXPECT_EQ(reading.undone(), "");
      EXPECT_TRUE(fs::exists(folder() / kJournalName));
      EXPECT_EQ(test::bytesOfFile(folder() / c.file), "the step's");
    });
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
  }
}

// A step begun inside a window's reading (an opening of the folder of its own reads, as another
// process would): refused because another window reads as well, it says so and the reading holds
// the folder on; when another step takes the folder in the instant the reading's shared lock is
// asked back, the reading knows that it no longer holds it.
TEST_F(WorkingFilesStepTest, AStepInsideAWindowsReadingRefusedLeavesTheReadingToldWhatItHolds) {
  struct Case {
    const char* name;
    bool stepMeanwhile;  // another step takes the folder as the shared lock is asked back
    std::string refusal;
    bool readingHeld;
  };
  const std::string at = folder().string();
  const Case cases[] = {
      {"another window reads", false,
       "Another kvartelo window or program is reading the data folder " + at +
           "; nothing was written. Try again once it has shown what it reads.",
       true},
      {"another step takes the folder meanwhile", true,
       "Another step is running on the data folder " + at +
           " (in another kvartelo window or program); nothing was written. Try again once it has ended.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int otherReading = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(otherReading, LOCK_SH | LOCK_NB), 0);
    WorkingFilesReading reading(folder());
    ASSERT_TRUE(reading.held()) << reading.refusal();
    std::optional<test::LockElsewhere> otherStep;
    int asked = 0;
    if (c.stepMeanwhile)
      watchLocks([&](const char*) {
        if (++asked != 2) return;
        ::close(std::exchange(otherReading, -1));
        otherStep.emplace(folder());
      });
    EXPECT_EQ(refusalOfAStep(folder()), c.refusal);
    watchLocks({});
    EXPECT_EQ(reading.held(), c.readingHeld);
    EXPECT_EQ(otherStep.has_value(), c.stepMeanwhile);
    if (otherReading >= 0) ::close(otherReading);
  }
}

// A process that goes through many data folders (the benchmark's samples, a whole test binary)
// holds what the folders alive need, never more with every folder it went through: where files
// have no handles, a working file a step made is held open while the step holds the folder (it
// still knows the file for its own then), and let go with the folder's lock. Every folder stays,
// files and all, as the benchmark's do.
TEST(WorkingFilesSteps, DescriptorsFollowTheFoldersAliveNotTheFoldersGoneThrough) {
  const std::pair<IdentityStandIn, const char*> fileSystems[] = {
      {IdentityStandIn::None, "identities as this file system gives them"},
      {IdentityStandIn::WithoutHandles, "identities unsure"},
  };
  constexpr int kFolders = 8;
  for (const auto& [standIn, named] : fileSystems) {
    SCOPED_TRACE(named);
    const test::IdentitiesAs fileSystem(standIn);
    std::vector<std::unique_ptr<test::TempFolder>> folders;
    std::size_t afterFirst = 0;
    for (int i = 0; i < kFolders; ++i) {
      const fs::path& folder = folders.emplace_back(std::make_unique<test::TempFolder>())->path();
      Program program;
      program.folder = folder;
      {
        WorkingFilesStep step(folder);
        WorkingFiles wf(program);
        for (int f = 0; f < kWorkingFileCount; ++f) wf.open(static_cast<WorkingFile>(f));
        wf.recl.assign(std::string(80, 'x'));
        wf.put(WorkingFile::L, 1);
        ASSERT_TRUE(madeHere(folder / "L.txt")) << "the step's own file, while it holds the folder; folder " << i;
        step.commit();
        wf.closeAll();
      }
      if (i == 0) afterFirst = test::openDescriptors();
    }
    EXPECT_EQ(test::openDescriptors(), afterFirst) << "after " << kFolders << " folders";
  }
}

}  // namespace
}  // namespace kv
