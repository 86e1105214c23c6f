#pragma once
// A step that writes working files changes them as a set: the whole set changes or none of it,
// also when the process is killed part-way. Before the step writes anything, the bytes of every
// working file are kept in memory and in a rollback journal in the data folder, flushed to the
// disk; the commit removes the journal. Unless the step commits, every file is put back (and the
// files the step created are removed) when the guard goes. A journal left behind by a process
// that was killed is played back first, at the program's start and before each step.
//
//   WorkingFilesStep step(folder);
//   ... write L.txt, V.txt, ... (a failure throws) ...
//   step.commit();

#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables_as_read.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/folder_names.h"
#include "records/working_files.h"

namespace kv {

// The working files as a window read them, for its save to write only over the timetable it read.
// The inventory of variants (c.txt) is left out: it is no part of the timetable a window works on.
// A missing file and an empty one hold the same (a window's opening makes a missing file empty).
class WorkingFilesSnapshot {
 public:
  // Reads every working file of the folder now; a file that cannot be read counts as changed.
  static WorkingFilesSnapshot of(const std::filesystem::path& folder);
  // Nothing read yet: differs from every reading.
  WorkingFilesSnapshot() = default;
  bool operator==(const WorkingFilesSnapshot& o) const;
  // The bytes of the file as read (a missing file's are empty); none for the inventory of
  // variants, for a file that could not be read, and before anything was read.
  const std::string* bytesOf(WorkingFile f) const;

 private:
  friend class WorkingFilesStep;
  std::array<std::optional<std::string>, kWorkingFileCount> bytes_;  // none: unreadable
  bool taken_ = false;
};

// What a window's save is told when the working files changed since the window read them, ending
// with the way to a new reading (by default, the window opened again).
std::string changedSinceRead(
    std::string_view wayOut = "Open the window again to work on the timetable as it is now.");
// Under the folder's lock, before a step computes or writes anything: throws WorkingFileError,
// after `undone` (what a playback undid, told first) and ending with `wayBack` (ways_back.h), when
// another program changed the tables since the loading passes that opened the window read them.
void requireTablesAsRead(const TablesAsRead& read, Withheld withheld, const std::string& wayBack,
                         const std::string& undone = "");

// One working file as a window read it, for a store the window makes only after the planner has
// answered. The window keeps no opening of the file while he thinks: the store opens the file at
// its name again, inside a step, and only while that is the very file read, or one that this
// process put at the name over it (a name of its own, a put back: the same file to the planner),
// or another file that holds the very bytes read (a playback of another program's step put them
// back). So nothing a window stores lands in a file that another step moved away since (an import
// moves the working files into backup/), nor in another file put at the name meanwhile.
class WorkingFileRead {
 public:
  // Nothing read: every store is refused.
  WorkingFileRead() = default;
  // The file that `wf` has open as `f`, taken under the reading that read it (or under the step
  // of the window's own store). With `sameBytes`, a store also needs the file's bytes as they are
  // now: it answers what the window showed of them.
  WorkingFileRead(WorkingFiles& wf, WorkingFile f, bool sameBytes);
  // Inside a step of the folder: opens the file at its name through `wf` for the store (a new
  // opening, none that was kept) and returns nothing; else returns why it may not take the store
  // (moved away, another file in its place, changed), as a clause, having written and made
  // nothing. Throws WorkingFileError when the file cannot be opened.
  std::optional<std::string> openToStore(WorkingFiles& wf) const;

 private:
  WorkingFile file_ = WorkingFile::DI;
  std::optional<FileIdentity> identity_;
  // The file read, held where its identity is unsure: so it is told from any other file put at the
  // name, and knows the files this process puts there over it.
  HeldFile held_;
  bool sameBytes_ = false;
  std::optional<std::string> bytes_;  // none when they could not be read
};

class WorkingFilesStep {
 public:
  // Takes the data folder's lock, plays back a journal left in the folder, keeps the bytes of
  // every working file as they are now and writes them to the journal; the lock is held until the
  // step commits or is put back. Throws WorkingFileError, before anything is written, when another
  // process is running a step on the folder, when a journal left behind cannot be played back, when something other than a regular file
  // stands under a working file's name (a link, a folder, a pipe: no step writes through it),
  // when a working file exists but cannot be read (it could not be put back), when something
  // other than a regular file stands under a name a put back is made under (".NAME.put-back")
  // or when the journal cannot be written. A step begun inside another step of the same folder is covered by the
  // outer one's journal.
  explicit WorkingFilesStep(std::filesystem::path folder);
  ~WorkingFilesStep();
  WorkingFilesStep(const WorkingFilesStep&) = delete;
  WorkingFilesStep& operator=(const WorkingFilesStep&) = delete;

  // The step got through: the files it changed are flushed to the disk and the journal removed,
  // so its files stay. Throws WorkingFileError when that cannot be done; the step is then put
  // back when the guard goes.
  void commit();
  // Puts every working file back as it was kept; returns false when one of them could not be
  // put back (restoreProblem() names it; the journal then stays, and the file is put back by
  // the next step or at the next start). A file is put back through a new file renamed into
  // its place, so openings still held read what the step wrote: close them first. A file the
  // step created is removed. Called by the destructor when the step did not commit; a second
  // call does nothing.
  bool rollback();
  // The files that could not be put back by the rollback, named for the planner; empty when
  // every file is as it was.
  const std::string& restoreProblem() const { return restoreProblem_; }
  // What became of the files after a rollback, as sentences for the planner: the files put back
  // and removed, then the files not put back, each with why.
  std::string rollbackOutcome() const;
  // What the playback of a journal left by a killed step undid before this step began, for the
  // planner; empty when nothing was left.
  const std::string& undone() const { return undone_; }
  // For the save of a window that read the working files earlier: throws WorkingFileError with
  // changedSinceRead() when they are not as the window read them (another step, in another window
  // or process, ran in between; or the playback before this step put a step back), before
  // anything is written.
  void requireAsRead(const WorkingFilesSnapshot& read) const;
  // The working files as the step found them at its start.
  WorkingFilesSnapshot found() const;
  // The working files as the step left them at its commit: what its window holds from then on.
  const WorkingFilesSnapshot& committed() const { return after_; }
  // For a handler of a failure inside the step: puts the files back and throws the failure
  // again, as a WorkingFileError that also names the files that could not be put back.
  [[noreturn]] void fail(const std::exception& e);

 private:
  struct Kept {
    std::filesystem::path path;
    std::optional<std::string> bytes;  // none: the file did not exist
  };
  // The kept files whose bytes differ from the kept ones now; `now` gets what every file holds.
  std::vector<const Kept*> changedFiles(WorkingFilesSnapshot* now = nullptr) const;
  std::filesystem::path folder_;
  std::vector<Kept> kept_;
  std::unique_ptr<FolderLock> lock_;       // none inside another step of the folder
  std::unique_ptr<FileJournal> journal_;  // none inside another step of the folder
  bool committed_ = false;
  WorkingFilesSnapshot after_;
  std::string undone_;
  std::vector<std::string> putBack_, removed_;  // by the rollback
  std::string restoreProblem_;
  std::string restoreReasons_;  // a sentence for each file not put back, saying why
};

// A reading of the working files by a window: they are read under the data folder's lock taken
// shared, so that what is read is one whole set, never half of another process's save. A journal
// that a killed step left is played back first. While another process runs a step on the folder,
// the reading waits for it a short while, and then is refused. Hold it while reading the files,
// and let it go before asking the planner anything: a step of another window or process waits
// for no planner.
inline constexpr std::chrono::milliseconds kReadingWait{3000};
class WorkingFilesReading {
 public:
  explicit WorkingFilesReading(const std::filesystem::path& folder, std::chrono::milliseconds wait = kReadingWait);
  ~WorkingFilesReading();
  WorkingFilesReading(const WorkingFilesReading&) = delete;
  WorkingFilesReading& operator=(const WorkingFilesReading&) = delete;

  // False also when the folder was lost meanwhile (folder_lock.h): what is read then may be half
  // of another process's step.
  bool held() const { return lock_ && lock_->held(); }
  // Not held because another process ran a step on the folder for longer than the reading waits.
  bool busy() const { return busy_; }
  // Why the files may not be read now, for the planner, to follow a colon: another step runs, or a
  // journal left behind could not be played back (what became of it said).
  const std::string& refusal() const { return refusal_; }
  // What the playback before it undid, for the planner; empty when nothing was left.
  const std::string& undone() const { return undone_; }
  // The reading is over; a second call does nothing.
  void release();

 private:
  std::unique_ptr<FolderLock> lock_;
  bool busy_ = false;
  std::string refusal_, undone_;
};

// Plays back a journal that a killed step left in the data folder; a step of this process that
// is running on the folder has left nothing (its journal is its own).
Playback playBackUnfinishedStep(const std::filesystem::path& folder);
// What to tell the planner of a playback at the start: empty when there was nothing to undo
// (another process at work on the folder left no journal behind: nothing is said), else that the
// last step was undone, or why it could not be and what became of its journal.
std::string playbackTold(const Playback& p);
// Plays back as above and says what playbackTold says. A damaged journal is moved aside by it:
// the start that finds one tells the planner, and the first step after it goes on.
std::string undoUnfinishedStep(const std::filesystem::path& folder);

}  // namespace kv
