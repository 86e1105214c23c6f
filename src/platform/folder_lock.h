#pragma once
// One step at a time on a data folder. A step that changes several of the folder's files (a step
// on the working files, an import, a run of the options steps, the playback of a journal left
// behind) takes the folder's lock before it reads anything it may have to put back, and keeps it
// to its end: a second step, in another window or another process, is refused at once instead of
// reading a copy that the first one is still changing. A reader of the saved timetable takes the
// lock shared: readers go together, but never beside a step, so that what they read is one whole
// set. The lock is held on the data folder itself, so nothing is made in the folder for it, and it
// goes with the process however the process ends.
//
// While it is held, the folder is anchored (folder_names.h): every path into it reaches the folder
// that was locked, whatever is put at its name meanwhile.
//
// Within one process the lock is counted: a step or a reading begun inside another one of the same
// folder holds it already (a reading inside a step as well). A step begun inside a reading makes
// the lock exclusive, without waiting; refused, it gives the readings their shared lock back, and
// when a step of another process took the folder in between, the readings have lost it (held()
// turns false for them).

#include <chrono>
#include <filesystem>
#include <string>

namespace kv {

enum class LockUse {
  Step,  // changes the folder's files: alone on the folder
  Read,  // reads them: beside other readings, never beside a step
};

class FolderLock {
 public:
  // Takes the folder's lock for a step without waiting. When another process holds it, or the
  // folder cannot be opened, held() is false and refusal() says why.
  explicit FolderLock(const std::filesystem::path& folder);
  // Takes it for `use`: a reading waits up to `wait` while another process runs a step there; a
  // step never waits.
  FolderLock(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // False also once the folder was lost to another process's step (a reading, see above).
  bool held() const;
  // Not held because another process holds it (not because the folder could not be opened): a
  // step, or for a step only readings (refusal() tells which).
  bool busy() const { return busy_; }
  // A whole sentence (or two) for the planner: why no step may begin now.
  const std::string& refusal() const { return refusal_; }
  // The same as a clause: "the data folder ... cannot be opened: <why>", or another step runs there.
  const std::string& problem() const { return problem_; }
  // The folder that was locked, open (not to be closed); -1 when not held.
  int descriptor() const;
  // True while the folder at the lock's path is still the one locked (not moved away, replaced or
  // re-pointed since).
  bool atItsName() const;
  // Lets go before the end of the scope; a second call does nothing.
  void release();

 private:
  void take(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait);
  std::string key_, name_;
  LockUse use_ = LockUse::Step;
  bool held_ = false;    // counted within the process, until release()
  unsigned losses_ = 0;  // the folder's losses when it was counted
  bool busy_ = false;
  std::string refusal_, problem_;
};

// True while this process holds the folder's lock (for a step or a reading).
bool folderLockedHere(const std::filesystem::path& folder);
// What a step is told when another process is running a step on the folder.
std::string anotherStepRunning(const std::filesystem::path& folder);
// What a reader is told when another process's step kept the folder for longer than it waits, as
// a phrase to follow a colon.
std::string anotherStepWhileReading(const std::filesystem::path& folder);
// What a step is told when the folder at its path is no longer the one it locked, as a phrase to
// follow a colon.
std::string folderMovedDuringStep(const std::filesystem::path& folder);

}  // namespace kv
