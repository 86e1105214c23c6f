#include "support/table_lock_elsewhere.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kv::test {

namespace {
const char* sqlOf(TableLock lock) {
  switch (lock) {
    case TableLock::Read:
      return "BEGIN; SELECT count(*) FROM sqlite_master";
    case TableLock::Write:
      return "BEGIN IMMEDIATE";
    case TableLock::Exclusive:
      return "BEGIN EXCLUSIVE";
    case TableLock::ReadByKernel:
      break;
  }
  return "";
}

// The byte ranges of the engine's locks in a file of rollback mode: its reader holds the shared
// range, which a commit must lock for writing.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2, kSharedSize = 510;

bool takeLock(const std::filesystem::path& file, TableLock lock, const std::string& change, sqlite3*& db) {
  if (lock != TableLock::ReadByKernel)
    return sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, sqlOf(lock), nullptr, nullptr, nullptr) == SQLITE_OK &&
           (change.empty() || sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);  // held open until the process ends
  struct flock l {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  l.l_start = kSharedFirst;
  l.l_len = kSharedSize;
  return fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0;
}

constexpr char kCommit = 'c';

// The child's side: takes the lock, says whether it has it, and holds it until the parent closes the
// pipe or goes (the change is taken back), or tells it to commit.
[[noreturn]] void holdLock(const std::filesystem::path& file, TableLock lock, const std::string& change, int ready,
                           int go) {
  sqlite3* db = nullptr;
  char held = takeLock(file, lock, change, db) ? 1 : 0;
  const bool told = ::write(ready, &held, 1) == 1;
  char byte = 0;
  while (told && ::read(go, &byte, 1) < 0 && errno == EINTR) {
  }
  bool ended = true;
  if (db && byte == kCommit)
    ended = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  else if (db)
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ::_exit(held && ended ? 0 : 1);
}
}  // namespace

TableLockElsewhere::TableLockElsewhere(const std::filesystem::path& file, TableLock lock)
    : TableLockElsewhere(file, lock, std::string()) {}

TableLockElsewhere::TableLockElsewhere(const std::filesystem::path& file, TableLock lock, const std::string& change) {
  int ready[2], go[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(go) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    holdLock(file, lock, change, ready[1], go[0]);
  }
  ::close(ready[1]);
  ::close(go[0]);
  if (pid_ < 0) {
    ::close(ready[0]);
    ::close(go[1]);
    return;
  }
  go_ = go[1];
  char held = 0;
  ssize_t n;
  while ((n = ::read(ready[0], &held, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  held_ = n == 1 && held == 1;
}

TableLockElsewhere::~TableLockElsewhere() { letGo(); }

bool TableLockElsewhere::letGo() { return end(false); }

bool TableLockElsewhere::commit() { return end(true); }

bool TableLockElsewhere::end(bool commit) {
  if (pid_ <= 0) return false;
  bool told = true;
  if (commit) {
    ssize_t n;
    while ((n = ::write(go_, &kCommit, 1)) < 0 && errno == EINTR) {
    }
    told = n == 1;
  }
  ::close(go_);  // the process reads the byte or the end of the pipe, and lets go
  go_ = -1;
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return ended > 0 && held_ && told && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool writeLockFree(const std::filesystem::path& file) {
  // Asked of the kernel from another process: a child inherits the engine's own note of this
  // process's locks and would refuse on it, while the locks the file holds are what another
  // program meets. The engine begins a write only where no other process holds a write lock: in
  // rollback mode none on the file's reserved byte, nor on its pending byte or shared range (a
  // pending or exclusive lock); in write-ahead mode none on the writer's byte of the shared-memory
  // file.
  const pid_t child = ::fork();
  if (child == 0) {
    const auto freeFor = [](int fd, short type, off_t start, off_t length) {
      struct flock l {};
      l.l_type = type;
      l.l_whence = SEEK_SET;
      l.l_start = start;
      l.l_len = length;
      return ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type == F_UNLCK;
    };
    unsigned char mode = 0;
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || ::pread(fd, &mode, 1, 18) != 1) ::_exit(1);
    bool free = false;
    if (mode == 2) {
      const int shm = ::open((file.string() + "-shm").c_str(), O_RDWR | O_CLOEXEC);
      free = shm < 0 || freeFor(shm, F_WRLCK, 120, 1);
    } else {
      free = freeFor(fd, F_WRLCK, kPendingByte + 1, 1) && freeFor(fd, F_RDLCK, kPendingByte, 1) &&
             freeFor(fd, F_RDLCK, kSharedFirst, kSharedSize);
    }
    ::_exit(free ? 0 : 1);
  }
  int status = 0;
  while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kv::test
