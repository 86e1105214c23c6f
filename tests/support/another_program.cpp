#include "support/another_program.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"

namespace kv::test {

void writeFieldElsewhere(const std::filesystem::path& file, const std::string& table, const std::string& field,
                         long long id, const std::string& text) {
  sqlite3* other = nullptr;
  if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << file << " cannot be opened: " << (other ? sqlite3_errmsg(other) : "out of memory");
    sqlite3_close(other);
    return;
  }
  const std::string sql = "UPDATE " + Database::quoteIdentifier(table) + " SET " + Database::quoteIdentifier(field) +
                          " = ?1 WHERE \"_rowid\" = ?2";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(other, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << file << ": " << sqlite3_errmsg(other);
  } else {
    sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, id);
    if (sqlite3_step(st) != SQLITE_DONE || sqlite3_changes(other) != 1)
      ADD_FAILURE() << file << ": record " << id << " of " << table << " was not written: " << sqlite3_errmsg(other);
  }
  sqlite3_finalize(st);
  sqlite3_close(other);
}

void execElsewhere(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* other = nullptr;
  if (sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    ADD_FAILURE() << file << " cannot be opened: " << (other ? sqlite3_errmsg(other) : "out of memory");
  else if (sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    ADD_FAILURE() << file << ": " << sql << ": " << sqlite3_errmsg(other);
  sqlite3_close(other);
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
  writeFieldElsewhere(t.path(folder), t.table, field, 1, stored);
}

}  // namespace kv::test
