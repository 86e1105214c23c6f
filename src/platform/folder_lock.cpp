#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/file_journal.h"

namespace kv {
namespace {

struct Held {
  int fd = -1;
  int count = 0;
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

// Opens the folder and locks it. The folder may have been moved away and another put at its name
// between the opening and the lock: then the lock guards nothing, and it is taken again.
int lockFolder(const std::filesystem::path& folder, std::string& key, std::string& problem, bool& busy) {
  constexpr int kTries = 5;
  for (int i = 0; i < kTries; ++i) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      problem = "the data folder " + folder.string() + " cannot be opened: " + std::strerror(errno);
      return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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

namespace {

std::string refusalOf(const std::filesystem::path& folder, const std::string& problem, bool busy) {
  return busy ? anotherStepRunning(folder) : capitalised(problem) + "; nothing was written.";
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) {
  if (const std::string key = keyAt(folder); !key.empty() && heldFolders().count(key) > 0) {
    key_ = key;
  } else {
    const int fd = lockFolder(folder, key_, problem_, busy_);
    if (fd < 0) {
      refusal_ = refusalOf(folder, problem_, busy_);
      return;
    }
    heldFolders()[key_].fd = fd;
  }
  ++heldFolders()[key_].count;
  held_ = true;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
  if (!held_) return;
  held_ = false;
  const auto it = heldFolders().find(key_);
  if (it == heldFolders().end() || --it->second.count > 0) return;
  ::close(it->second.fd);
  heldFolders().erase(it);
}

bool folderLockedHere(const std::filesystem::path& folder) {
  const std::string key = keyAt(folder);
  return !key.empty() && heldFolders().count(key) > 0;
}

}  // namespace kv
