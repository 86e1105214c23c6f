/*
 * Changes a school's database files as a separate program would, so that a test can see how a
 * reader holding older state reacts. Changes to records go through SQLite connections opened here
 * for that one change, and changes to a whole file go through plain file system calls, which
 * either rename a new file over the name or write into the old one. One function forks a child
 * that dies in the middle of a commit over two files. Failures of SQLite and of the writes in
 * place become test failures, while the std::filesystem calls used here throw.
 */
#include "support/another_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"
#include "support/file_digests.h"

namespace kv::test {

void writeFieldElsewhere(const std::filesystem::path& file, const std::string& table, const std::string& field,
                         long long id, const std::string& text) {
  sqlite3* other = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty database. A
  // failed open still gives a handle that holds the message and must be closed; it is null only
  // when memory ran out, and closing null does nothing.
  if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << file << " cannot be opened: " << (other ? sqlite3_errmsg(other) : "out of memory");
    sqlite3_close(other);
    return;
  }
  // Names cannot be bound as parameters, so they are quoted into the text; the value and the row
  // id are bound.
  const std::string sql = "UPDATE " + Database::quoteIdentifier(table) + " SET " + Database::quoteIdentifier(field) +
                          " = ?1 WHERE \"_rowid\" = ?2";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(other, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << file << ": " << sqlite3_errmsg(other);
  } else {
    sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, id);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so only the count of changed rows
    // shows that the id does not exist.
    if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(other) != 1)
      ADD_FAILURE() << file << ": record " << id << " of " << table << " was not written: " << sqlite3_errmsg(other);
  }
  // The statement goes first, because sqlite3_close refuses a connection that still has one. After
  // a failed prepare it is null, which finalize accepts.
  sqlite3_finalize(st);
  sqlite3_close(other);
}

void putSameBytesElsewhere(const std::filesystem::path& file) {
  // The copy stands beside the file, hence on the same file system, where the rename replaces the
  // name in one step and leaves it leading to a new inode.
  const std::filesystem::path copy = file.string() + ".copy";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::status(file).permissions());
  std::filesystem::last_write_time(copy, std::filesystem::last_write_time(file));
  std::filesystem::rename(copy, file);
}

std::string bytesOneCommitOn(const std::filesystem::path& file, const std::string& table, const std::string& field,
                             long long id, const std::string& text) {
  const std::filesystem::path copy = file.string() + ".machine";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  writeFieldElsewhere(copy, table, field, id, text);
  std::string bytes = bytesOfFile(copy);
  std::filesystem::remove(copy);
  return bytes;
}

void writeInPlaceElsewhere(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes what is still buffered, so a write that fails only then is also seen by the
  // check below.
  out.close();
  if (!out) ADD_FAILURE() << file << " cannot be written in place";
}

void writeInPlaceElsewhere(const std::filesystem::path& file, const std::string& bytes, const std::timespec& modified) {
  writeInPlaceElsewhere(file, bytes);
  // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
  // time. The call itself moves the status-change time to now.
  const std::timespec times[2] = {{0, UTIME_OMIT}, modified};
  if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
    ADD_FAILURE() << file << ": its modification time cannot be set: " << std::strerror(errno);
}

void execElsewhere(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* other = nullptr;
  if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    ADD_FAILURE() << file << " cannot be opened: " << (other ? sqlite3_errmsg(other) : "out of memory");
  else if (sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    ADD_FAILURE() << file << ": " << sql << ": " << sqlite3_errmsg(other);
  sqlite3_close(other);
}

namespace {

// The child's file system calls, but for the removal of a super-journal: the process ends there.
int (*removeFile)(sqlite3_vfs*, const char*, int) = nullptr;
int killedAtSuperJournal(sqlite3_vfs* vfs, const char* name, int sync) {
  if (std::strstr(name, "-mj") != nullptr) ::_exit(3);
  return removeFile(vfs, name, sync);
}

}  // namespace

void cutCommitElsewhere(const std::filesystem::path& first, const std::filesystem::path& second,
                        const std::string& sql) {
  const pid_t child = ::fork();
  if (child == 0) {
    // SQLite keeps the pointer it is given, so the copy of the default file system must outlive
    // this block. Registering it as the default makes the sqlite3_open below use it, in the child
    // alone.
    static sqlite3_vfs killing = *sqlite3_vfs_find(nullptr);
    removeFile = killing.xDelete;
    killing.zName = "killed-at-commit";
    killing.xDelete = killedAtSuperJournal;
    sqlite3_vfs_register(&killing, 1);
    sqlite3* db = nullptr;
    sqlite3_stmt* attach = nullptr;
    bool ok = sqlite3_open(first.c_str(), &db) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS two", -1, &attach, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(attach, 1, second.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    // The hook ends the process inside this COMMIT, so the lines after it run only when the kill
    // did not happen.
    ok = ok && sqlite3_exec(db, ("BEGIN; " + sql + "; COMMIT").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    ::_exit(ok ? 0 : 1);  // committed, or failed before its commit point
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only the hook exits with 3. A status of 0 means that the commit went through, as when the
  // statements wrote just one of the two files and SQLite needed no super-journal.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
      << "the other program's transaction did not reach its commit point (status " << status << ")";
}

void writesTheHoursAssignment(const std::filesystem::path& folder) {
  writeFieldElsewhere(inputTable("rep").path(folder), inputTable("rep").table, "c1", 1, "7");
}

void leaveKilledRun(const std::filesystem::path& folder, const std::string& table, JournalStep step,
                    const std::string& field, const std::string& stored) {
  const InputTable& t = inputTable(table);
  std::vector<JournalEntry> entries;
  if (const std::optional<std::string> problem = keepDatabaseFile(folder, t.fileName(), entries)) {
    ADD_FAILURE() << t.fileName() << " cannot be kept in a journal: " << *problem;
    return;
  }
  { const FileJournal left(folder, entries, step); }  // gone without a commit: the journal stays
  // Stored after the file was kept, so the journal has the old state and the file the new one.
  writeFieldElsewhere(t.path(folder), t.table, field, 1, stored);
}

}  // namespace kv::test
