#pragma once
// One step at a time on a data folder. A step that changes several of the folder's files (a step
// on the working files, an import, a run of the options steps, the playback of a journal left
// behind) takes the folder's lock before it reads anything it may have to put back, and keeps it
// to its end: a second step, in another window or another process, is refused at once instead of
// reading a copy that the first one is still changing. The lock is held on the data folder itself,
// so nothing is made in the folder for it, and it goes with the process however the process ends.
// Within one process the lock is counted: a step begun inside another step of the same folder
// holds it already.

#include <filesystem>
#include <string>

namespace kv {

class FolderLock {
 public:
  // Takes the folder's lock without waiting. When another process holds it, or the folder cannot
  // be opened, held() is false and refusal() says why.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return held_; }
  // Not held because another process holds it (not because the folder could not be opened).
  bool busy() const { return busy_; }
  // A whole sentence (or two) for the planner: why no step may begin now.
  const std::string& refusal() const { return refusal_; }
  // The same as a clause: "the data folder ... cannot be opened: <why>", or another step runs there.
  const std::string& problem() const { return problem_; }
  // Lets go before the end of the scope; a second call does nothing.
  void release();

 private:
  std::string key_;
  bool held_ = false;
  bool busy_ = false;
  std::string refusal_, problem_;
};

// True while this process holds the folder's lock.
bool folderLockedHere(const std::filesystem::path& folder);
// What a step is told when another process is running a step on the folder.
std::string anotherStepRunning(const std::filesystem::path& folder);

}  // namespace kv
