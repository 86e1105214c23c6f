#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <thread>

#include "platform/file_journal.h"
#include "platform/folder_names.h"
#include "platform/write_points.h"

namespace kv {
namespace {

struct Held {
  int fd = -1;
  int steps = 0;  // the locks taken for a step: the folder is locked exclusive while there is one
  int reads = 0;
  // Readings that lost the folder (a step begun inside them could not take it, nor give it back
  // to them): counted until they go, holding the opening but no lock. Every loss is numbered, so
  // that a lock taken afresh on the opening is never theirs.
  int lostReads = 0;
  unsigned losses = 0;
  bool locked() const { return steps > 0 || reads > 0; }
};

// The folders whose lock this process holds, by folder key.
std::map<std::string, Held>& heldFolders() {
  static std::map<std::string, Held> held;
  return held;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder itself, however the path to it is written (through a link, say): a lock is held by
// the open folder, so two paths to one folder must find the same lock.
std::string keyOf(const struct stat& st) { return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino); }

std::string keyAt(const std::filesystem::path& folder) {
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 ? keyOf(st) : std::string();
}

// The lock this process holds on the folder. A path it was taken through stays with the folder
// that was locked then, whatever stands at that path now; another path finds it by the folder.
std::map<std::string, Held>::iterator heldAt(const std::filesystem::path& folder) {
  auto& held = heldFolders();
  if (held.empty()) return held.end();
  if (const int anchor = anchorOf(folder); anchor >= 0)
    for (auto it = held.begin(); it != held.end(); ++it)
      if (it->second.fd == anchor) return it;
  const std::string key = keyAt(folder);
  return key.empty() ? held.end() : held.find(key);
}

constexpr auto kPoll = std::chrono::milliseconds(20);

// flock without blocking, tried again until `wait` has passed while another process holds it.
bool flockWaiting(int fd, int how, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

// Locks the open folder for `use`: a step without waiting, a reading waiting up to `wait`.
bool lockOpen(int fd, LockUse use, std::chrono::milliseconds wait) {
  return use == LockUse::Step ? ::flock(fd, LOCK_EX | LOCK_NB) == 0 : flockWaiting(fd, LOCK_SH, wait);
}

// Whether only readings hold the folder that a step could not lock (`error` from its try): the
// shared lock is granted then. Taken only to look, and let go.
bool onlyReadersHold(int fd, LockUse use, int error) {
  if (use != LockUse::Step || error != EWOULDBLOCK || ::flock(fd, LOCK_SH | LOCK_NB) != 0) return false;
  ::flock(fd, LOCK_UN);
  return true;
}

// Why the folder could not be locked, as a clause: the system's `error`; EWOULDBLOCK when
// another process holds it (for a step, maybe only readings of it).
std::string lockProblem(const std::filesystem::path& folder, int error, bool readers) {
  if (error != EWOULDBLOCK) return "the data folder " + folder.string() + " cannot be locked: " + std::strerror(error);
  if (readers) return "another kvartelo window or program is reading the data folder " + folder.string();
  return "another step is running on the data folder " + folder.string() + " (in another kvartelo window or program)";
}

// Opens the folder and locks it. The folder may have been moved away and another put at its name
// between the opening and the lock: then the lock guards nothing, and it is taken again.
int lockFolder(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait, std::string& key,
               std::string& problem, bool& busy, bool& readers) {
  constexpr int kTries = 5;
  for (int i = 0; i < kTries; ++i) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      problem = "the data folder " + folder.string() + " cannot be opened: " + std::strerror(errno);
      return -1;
    }
    if (!lockOpen(fd, use, wait)) {
      const int e = errno;
      busy = e == EWOULDBLOCK;
      readers = onlyReadersHold(fd, use, e);
      ::close(fd);
      problem = lockProblem(folder, e, readers);
      return -1;
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(folder.c_str(), &named) == 0 && sameFile(locked, named)) {
      key = keyOf(locked);
      return fd;
    }
    ::close(fd);
  }
  problem = "the data folder " + folder.string() + " was being moved or replaced while the step began";
  return -1;
}

}  // namespace

std::string anotherStepRunning(const std::filesystem::path& folder) {
  return "Another step is running on the data folder " + folder.string() +
         " (in another kvartelo window or program); nothing was written. Try again once it has ended.";
}

std::string anotherStepWhileReading(const std::filesystem::path& folder) {
  return "another step is running on the data folder " + folder.string() +
         " (in another kvartelo window or program), so the timetable cannot be read now. Try again once it has "
         "ended.";
}

std::string folderMovedDuringStep(const std::filesystem::path& folder) {
  return "the data folder " + folder.string() +
         " was moved away or replaced while the step ran, so the step stopped: nothing of it was written in the "
         "folder that stands there now";
}

namespace {

// What a step is told when only readings of another process hold the folder.
std::string readingForAStep(const std::filesystem::path& folder) {
  return "Another kvartelo window or program is reading the data folder " + folder.string() +
         "; nothing was written. Try again once it has shown what it reads.";
}

std::string refusalOf(const std::filesystem::path& folder, const std::string& problem, bool busy, bool readers,
                      LockUse use) {
  if (busy && use == LockUse::Read) return capitalised(anotherStepWhileReading(folder));
  if (busy) return readers ? readingForAStep(folder) : anotherStepRunning(folder);
  return capitalised(problem) + (use == LockUse::Step ? "; nothing was written." : ".");
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) { take(folder, LockUse::Step, {}); }

FolderLock::FolderLock(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait) {
  take(folder, use, wait);
}

void FolderLock::take(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait) {
  use_ = use;
  name_ = folderName(folder);
  bool readers = false;
  const auto refuse = [&](int error) {
    busy_ = error == EWOULDBLOCK;
    problem_ = lockProblem(folder, error, readers);
    refusal_ = refusalOf(folder, problem_, busy_, readers, use);
  };
  if (const auto it = heldAt(folder); it != heldFolders().end()) {
    Held& h = it->second;
    if (!h.locked()) {
      // Open here only for readings that lost the folder: locked afresh on their opening.
      lockAboutToBeTaken(folder.c_str());
      if (!lockOpen(h.fd, use, wait)) {
        const int e = errno;
        readers = onlyReadersHold(h.fd, use, e);
        refuse(e);
        return;
      }
      namesMayHaveChanged();
    } else if (use == LockUse::Step && h.steps == 0) {
      // Held here for reading only: the lock becomes a step's, without waiting as no step waits. A
      // conversion that fails has let the shared lock go: it is taken back at once for the
      // readings still running, and when a step of another process took the folder in between,
      // they have lost it.
      lockAboutToBeTaken(folder.c_str());
      if (::flock(h.fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        lockAboutToBeTaken(folder.c_str());
        readers = ::flock(h.fd, LOCK_SH | LOCK_NB) == 0;
        if (readers) {
          namesMayHaveChanged();
        } else {
          h.lostReads += h.reads;
          h.reads = 0;
          ++h.losses;
        }
        refuse(e);
        return;
      }
      namesMayHaveChanged();
    }
    key_ = it->first;
    losses_ = h.losses;
    ++(use == LockUse::Step ? h.steps : h.reads);
    anchorFolder(folder, h.fd);
    held_ = true;
    return;
  }
  lockAboutToBeTaken(folder.c_str());
  const int fd = lockFolder(folder, use, wait, key_, problem_, busy_, readers);
  if (fd < 0) {
    refusal_ = refusalOf(folder, problem_, busy_, readers, use);
    return;
  }
  Held& h = heldFolders()[key_];
  h.fd = fd;
  ++(use == LockUse::Step ? h.steps : h.reads);
  anchorFolder(folder, fd);
  // Another process may have replaced files while this one held no lock.
  namesMayHaveChanged();
  held_ = true;
}

FolderLock::~FolderLock() { release(); }

int FolderLock::descriptor() const {
  if (!held_) return -1;
  const auto it = heldFolders().find(key_);
  return it != heldFolders().end() && it->second.losses == losses_ ? it->second.fd : -1;
}

bool FolderLock::held() const { return descriptor() >= 0; }

bool FolderLock::atItsName() const {
  struct stat locked {}, named {};
  const int fd = descriptor();
  return fd >= 0 && ::fstat(fd, &locked) == 0 && ::stat(name_.c_str(), &named) == 0 && sameFile(locked, named);
}

void FolderLock::release() {
  if (!held_) return;
  held_ = false;
  unanchorFolder(name_);
  const auto it = heldFolders().find(key_);
  if (it == heldFolders().end()) return;
  Held& h = it->second;
  if (h.losses != losses_) {
    --h.lostReads;
  } else if (use_ == LockUse::Step) {
    // The readings still running keep the folder, shared.
    if (--h.steps == 0 && h.reads > 0) ::flock(h.fd, LOCK_SH);
  } else {
    --h.reads;
  }
  if (h.locked()) return;
  // Readings that lost the folder keep its opening, which holds no lock for them.
  if (h.lostReads > 0) {
    ::flock(h.fd, LOCK_UN);
    return;
  }
  ::close(h.fd);
  heldFolders().erase(it);
}

bool folderLockedHere(const std::filesystem::path& folder) {
  const auto it = heldAt(folder);
  return it != heldFolders().end() && it->second.locked();
}

}  // namespace kv
