#include "support/table_lock_elsewhere.h"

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
  }
  return "";
}

// The child's side: takes the lock, says whether it has it, and holds it until the parent writes to
// the pipe or goes.
[[noreturn]] void holdLock(const std::filesystem::path& file, TableLock lock, int ready, int go) {
  sqlite3* db = nullptr;
  char held = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                      sqlite3_exec(db, sqlOf(lock), nullptr, nullptr, nullptr) == SQLITE_OK
                  ? 1
                  : 0;
  const bool told = ::write(ready, &held, 1) == 1;
  char byte = 0;
  while (told && ::read(go, &byte, 1) < 0 && errno == EINTR) {
  }
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ::_exit(held ? 0 : 1);
}
}  // namespace

TableLockElsewhere::TableLockElsewhere(const std::filesystem::path& file, TableLock lock) {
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
    holdLock(file, lock, ready[1], go[0]);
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

bool TableLockElsewhere::letGo() {
  if (pid_ <= 0) return false;
  ::close(go_);  // the process reads the end of the pipe, and lets go
  go_ = -1;
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return ended > 0 && held_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool writeLockFree(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool free = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    free = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (free) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return free;
}

}  // namespace kv::test
