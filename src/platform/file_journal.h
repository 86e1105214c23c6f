#pragma once
// A rollback journal for files of one folder, as a database engine keeps one: before a step
// changes any of the files, the bytes they hold are written to a journal in the folder and
// flushed to the disk (the journal and the folder); removing the journal is the step's commit.
// A journal found in the folder belongs to a step that never ended (the process was killed, the
// power failed): playing it back puts every file back as it was before that step. The steps
// that change several files of the data folder all keep it: a step on the working files, the
// import of a school (its tables, the working files moved to backup/) and a run of the options
// steps (the six options tables); the journal says which, so that its playback can say so.
//
// A file is put back through a new file renamed into its place, never by emptying it: a put
// back that fails leaves the file as it stood and the journal in the folder, to be played back
// later. The step holds the data folder's lock (folder_lock.h) while its journal stands, and a
// playback takes it before it opens a journal: another process on the same folder never plays
// back a step that is still running, nor one whose journal is being removed at its commit.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_names.h"

namespace kv {

inline constexpr const char* kJournalName = "working-files.journal";

class JournalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The step that wrote a journal.
enum class JournalStep : std::uint8_t { WorkingFiles = 1, Import = 2, OptionsRun = 3 };

struct JournalEntry {
  // A file of the folder, or of a folder below it ("backup/2025-09-01 10.00.00/B.txt"): never
  // "." or "..", never from the root.
  std::string name;
  std::optional<std::string> bytes;  // none: the file did not exist
  // A folder the step makes: removed when the step is undone, after the files (the last listed
  // first), and left when something else is in it.
  bool folder = false;
};

struct Playback;
class FolderLock;

// The journal of one running step.
class FileJournal {
 public:
  // Writes the journal of `entries` into `folder` for the step and flushes it to the disk (with
  // toDisk; a folder that need not outlive a power cut skips every flush). Throws JournalError
  // when it cannot (the step must not begin) or when another process holds a journal of the
  // folder.
  FileJournal(std::filesystem::path folder, const std::vector<JournalEntry>& entries,
              JournalStep step = JournalStep::WorkingFiles, bool toDisk = true);
  // Leaves the journal on the disk unless commit() or discard() removed it.
  ~FileJournal();
  FileJournal(const FileJournal&) = delete;
  FileJournal& operator=(const FileJournal&) = delete;

  // Flushes the files named to the disk (and the folders that hold them, up to the folder
  // itself, when the step `created`, moved or removed names in them), then removes the journal:
  // the step is done. Throws JournalError when that cannot be done.
  void commit(const std::vector<std::string>& names, bool created);
  // Removes the journal once the files were put back; false when it cannot be removed.
  bool discard();
  // Leaves the journal for the next step or start because the step could not put its files back
  // itself, for `why`: a playback of this very journal in this process says so, not that the
  // program was stopped.
  void leave(const std::string& why);
  // Undoes the step in this process: every file and folder back as the journal holds it, then
  // the journal removed. What could not be put back is in the result (its refusal() says it);
  // the journal then stays for the next step or start.
  Playback rollback();

 private:
  void release();
  std::filesystem::path folder_;
  JournalStep step_;
  bool toDisk_;
  std::unique_ptr<FolderLock> folderLock_;  // held from before the journal is written to after it goes
  int lock_ = -1;  // the journal, open and locked while the step runs
  std::uint64_t sum_ = 0;  // the journal's checksum, which tells it from another one
};

// True while a journal of this process is open on the folder: its step is running here.
bool journalHeldHere(const std::filesystem::path& folder);

// Replaces the file with the bytes through a new file of the same folder (".NAME.put-back"),
// flushed and renamed into place (the file's permissions are kept; a link standing at the name is
// replaced, never followed). The new file is made anew: one left there by a put back that was cut
// short is removed first, and anything else there (a link, a pipe, a folder) is neither opened nor
// followed. False, with the reason, when that cannot be done: the file is then as it was.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);
// The same in the folder open at the descriptor `folder`: the file is the one of `file`'s last part
// there (the whole of `file` is only what the messages and the write point name), so that the file
// replaced is in the folder that was looked at, whatever stands at the folder's path since. The
// replaced file's owner and group are kept as its mode is, where the process may give them. The
// new file is noted as put there `by` (folder_names.h).
bool replaceFileAt(int folder, const std::filesystem::path& file, std::string_view bytes, std::string& error,
                   PutBy by = PutBy::ThisProcess);
// The name replaceFile makes its new file under, beside the file.
std::filesystem::path putBackPath(const std::filesystem::path& file);
// Why the file could not be put back, should a step fail, when anything but a regular file stands
// at its put-back name: found only at the put back, it would leave the step's bytes in the file.
std::optional<std::string> putBackNameRefusal(const std::filesystem::path& file);
// Gives the regular file at the name a name of its own when it has a second one (a hard link, as a
// snapshot made with `cp -al` leaves): its bytes go to a new file renamed into its place, as
// replaceFile does, so that nothing written to it reaches the other name, which keeps the old file.
// The folder is flushed after the rename. False, with the reason, when the file keeps a second name
// or the folder cannot be flushed.
bool ownName(const std::filesystem::path& file, std::string& error);
// Flushes the folder's entries (names made, renamed, removed) to the disk.
bool syncFolder(const std::filesystem::path& folder);
// Removes what a database engine's commit over several tables, cut short, left beside the table
// `table` of the folder open at `folder`: its super-journals (regular files named TABLE-mj...),
// but one that a journal still there names (its transaction has yet to be rolled back). A link
// or anything else standing under such a name stays and is never followed.
void removeLeftSuperJournals(int folder, std::string_view table);

struct Playback {
  // The step that left the journal, when that could be read.
  JournalStep step = JournalStep::WorkingFiles;
  bool found = false;              // a journal was left in the folder
  bool busy = false;               // another process is running a step on the folder
  bool done = false;               // it was played back and removed
  bool damaged = false;            // it is not whole, so it was not played back
  bool notRegular = false;         // what stands under the journal's name is no file (a pipe, a link)
  std::vector<std::string> files;    // the files it put back (their bytes), in the journal's order
  std::vector<std::string> removed;  // the files it removed (the step made them), in the journal's order
  std::string journal;             // where it was found
  std::string aside;               // where a damaged journal was moved; empty when it could not be
  std::string tried;               // where a damaged journal that could not be moved was to go
  std::string problem;             // why it was not played back (or not moved aside)
  std::string leftBecause;         // why this process left it (FileJournal::leave), if it did

  // Why no step may begin after this playback, as sentences for the planner to follow a colon:
  // another process is at work on the folder, or a journal was left that could not be played
  // back (what became of it and of the working files said). None when a step may begin.
  std::optional<std::string> refusal() const;
  // What to tell the planner: empty when there was nothing to undo (another process at work on
  // the folder left no journal behind: nothing is said), else that the step was undone and what
  // stands now, or why it could not be and what became of its journal.
  std::string told() const;
};
// Plays back a journal left in the folder, if there is one: every file it holds is put back
// (a file it holds as missing is removed, a folder the step made is removed when empty) and the
// journal removed; one written before the steps were told apart is a step on the working files.
// A journal that is not whole is moved aside to the journal's name with ".damaged" after it
// (".damaged.2", ".damaged.3", ... when that name is taken, so that no journal set aside before
// is lost): the files are then as the step left them, which the step that finds it says, and
// the steps after it go on.
// Where it cannot be moved it stays, and every step is refused while it is there. Anything under
// the journal's name that is not a regular file (a pipe, a link, a folder) is neither opened nor
// read: it stays, and every step is refused until it is gone.
Playback playBackJournal(const std::filesystem::path& folder);

// A text that follows a colon elsewhere, to begin a message.
std::string capitalised(std::string text);
// "A.txt, B.txt": names as a message lists them.
std::string joinedNames(const std::vector<std::string>& names);
// "inst.db, col.db, rep.db and 17 more": the first few names and how many more, for a list that
// may run to every table.
std::string fewNames(const std::vector<std::string>& names);

}  // namespace kv
