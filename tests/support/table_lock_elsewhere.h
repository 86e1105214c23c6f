#pragma once
// Another program's lock on a database file: a process of its own takes it and holds it until it is
// told to let go, so that a test waits no longer than it has to.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kv::test {

enum class TableLock {
  Read,       // a read transaction (BEGIN, then a read): a commit of another connection waits for it
  Write,      // the write lock (BEGIN IMMEDIATE): another connection can neither begin a write nor commit
  Exclusive,  // BEGIN EXCLUSIVE: no other connection reads or writes
  // A reader's lock as the kernel holds it, taken without the engine: it may be started while this
  // process is inside a store of the file (a child would take the engine's note of that store for
  // its own, and lock nothing). A commit waits for it, as for Read; the file must not be in
  // write-ahead mode.
  ReadByKernel,
};

class TableLockElsewhere {
 public:
  // Takes the lock without waiting; held() tells whether it has it. But for ReadByKernel, to be
  // started while this process holds no lock on the file: the engine's notes of its locks go with
  // the process into the child.
  TableLockElsewhere(const std::filesystem::path& file, TableLock lock);
  // Takes the lock (Write or Exclusive) and makes `change` under it, uncommitted: another program in
  // the middle of its write. held() tells whether both went; commit() commits the change.
  TableLockElsewhere(const std::filesystem::path& file, TableLock lock, const std::string& change);
  // Lets go, if not yet told to.
  ~TableLockElsewhere();
  TableLockElsewhere(const TableLockElsewhere&) = delete;
  TableLockElsewhere& operator=(const TableLockElsewhere&) = delete;

  bool held() const { return held_; }
  // Lets the lock go and waits for the process to end: the file is free once this returns. True
  // when the process held the lock to then and ended well.
  bool letGo();
  // Commits the change and waits for the process to end: true when it is in the file.
  bool commit();

 private:
  pid_t pid_ = -1;
  int go_ = -1;  // writing end of the pipe the process waits on
  bool held_ = false;
  // Tells the process to end, committing or not, and waits for it.
  bool end(bool commit);
};

// Whether another program could begin a write of the file at once (its write lock is free).
bool writeLockFree(const std::filesystem::path& file);

}  // namespace kv::test
