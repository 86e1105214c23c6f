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

// Opens the folder and locks it. The folder may have been moved away and another put at its name
// between the opening and the lock: then the lock guards nothing, and it is taken again.
int lockFolder(const std::filesystem::path& folder, LockUse use, std::chrono::milliseconds wait, std::string& key,
               std::string& problem, bool& busy) {
  constexpr int kTries = 5;
  for (int i = 0; i < kTries; ++i) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      problem = "the data folder " + folder.string() + " cannot be opened: " + std::strerror(errno);
      return -1;
    }
    if (!flockWaiting(fd, use == LockUse::Step ? LOCK_EX : LOCK_SH, wait)) {
      const int e = errno;
      ::close(fd);
      busy = e == EWOULDBLOCK;
      problem = busy ? "another step is running on the data folder " + folder.string() +
                           " (in another kvartelo window or program)"
                     : "the data folder " + folder.string() + " cannot be locked: " + std::strerror(e);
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

std::string refusalOf(const std::filesystem::path& folder, const std::string& problem, bool busy, LockUse use) {
  if (busy) return use == LockUse::Step ? anotherStepRunning(folder) : capitalised(anotherStepWhileReading(folder));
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
  if (const auto it = heldAt(folder); it != heldFolders().end()) {
    Held& h = it->second;
    if (use == LockUse::Step && h.steps == 0) {
      // Held here for reading only: the lock becomes a step's. A conversion that fails has let the
      // shared lock go; it is taken back for the readings still running.
      if (!flockWaiting(h.fd, LOCK_EX, wait)) {
        busy_ = errno == EWOULDBLOCK;
        problem_ = busy_ ? "another step is running on the data folder " + folder.string()
                         : "the data folder " + folder.string() + " cannot be locked: " + std::strerror(errno);
        flockWaiting(h.fd, LOCK_SH, std::chrono::seconds(5));
        refusal_ = refusalOf(folder, problem_, busy_, use);
        return;
      }
      namesMayHaveChanged();
    }
    key_ = it->first;
    ++(use == LockUse::Step ? h.steps : h.reads);
    anchorFolder(folder, h.fd);
    held_ = true;
    return;
  }
  lockAboutToBeTaken(folder.c_str());
  const int fd = lockFolder(folder, use, wait, key_, problem_, busy_);
  if (fd < 0) {
    refusal_ = refusalOf(folder, problem_, busy_, use);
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
  return it == heldFolders().end() ? -1 : it->second.fd;
}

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
  if (use_ == LockUse::Step) {
    // The readings still running keep the folder, shared.
    if (--h.steps == 0 && h.reads > 0) ::flock(h.fd, LOCK_SH);
  } else {
    --h.reads;
  }
  if (h.steps > 0 || h.reads > 0) return;
  ::close(h.fd);
  heldFolders().erase(it);
}

bool folderLockedHere(const std::filesystem::path& folder) { return heldAt(folder) != heldFolders().end(); }

}  // namespace kv
