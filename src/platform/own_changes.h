#pragma once
// What this process's own committed stores, and the tables it put in place (a name of its own, its
// own step put back), left at the names of the input tables. A check of the tables a window read
// takes a table as standing when its file is in the state read, or in the state that this process's
// own last change there left, where that change was made over a state that stood: a store vouches
// only for the state it left, never for what another program did to the file before it or does
// afterwards.
//
// Each change is kept with the records it was made over and those it left, so that a check can
// compare a state by its records when its stamp does not tell (another program touched the file,
// or put a copy of it at the name). Only changes a live reading may still walk are kept.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/table_cache.h"

struct sqlite3;

namespace kv {

// A table's file in one state: its stamp where it has one, and what it held.
struct TableState {
  bool present = true;  // a regular file stood at the name
  std::optional<FileStamp> stamp;
  // The records; none when the file held no such table, or (with `readable` false) could not be read.
  std::shared_ptr<const TableRows> rows;
  bool readable = true;
  // A file put in place holds these bytes: its records are read from them when first asked.
  std::shared_ptr<const std::string> bytes;
};

// What a table's file holds, as a check compares it: nothing at the name, no such table, records
// that cannot be read, or records.
struct TableHeld {
  bool file = false;
  std::shared_ptr<const TableRows> rows;
  bool readable = true;
};
// What the file in that state holds of the table.
TableHeld heldIn(const TableState& state, const std::string& table);
// Whether two files hold the same: no file at either name, the same records, or, both readable,
// neither the table. Records that cannot be read equal nothing.
bool sameHeld(const TableHeld& a, const TableHeld& b);

// One change of this process at a table's name: the state it was made over and the state it left.
struct OwnChange {
  std::uint64_t number = 0;  // in the order made
  TableState before;
  TableState after;
};

// Taken by a reading before it reads: the changes noted after it are the ones a check of that
// reading walks. Changes that no live mark needs are let go.
class OwnChangesMark {
 public:
  explicit OwnChangesMark(std::uint64_t seen);
  ~OwnChangesMark();
  OwnChangesMark(const OwnChangesMark&) = delete;
  OwnChangesMark& operator=(const OwnChangesMark&) = delete;
  std::uint64_t seen() const { return seen_; }

 private:
  std::uint64_t seen_;
};
std::shared_ptr<const OwnChangesMark> markOwnChanges();

// Notes a committed change of this process at the table's name.
void noteOwnChange(const std::filesystem::path& file, TableState before, TableState after);
// This process's changes at the name made after the mark (all those kept without one), in order.
std::vector<const OwnChange*> ownChangesSince(const std::filesystem::path& file, const OwnChangesMark* mark);
// How many changes of this process were ever noted at the name.
std::uint64_t ownChangesNoted(const std::filesystem::path& file);

// One store of this process through an SQLite connection, from the write lock on its files to its
// commit: what each table held under the lock before the transaction's first write to it, and what
// the commit left, noted as this process's change once (and only if) it committed.
class StoreUnderWay {
 public:
  // A field written, and the text it holds now.
  struct Field {
    long long id;
    std::string field;
    std::string text;
  };

  // The table in the file of the schema is about to be written for the first time in the
  // transaction, whose write lock the connection holds: it is taken as it stands.
  void writing(sqlite3* db, std::string_view schema, const std::filesystem::path& file, std::string_view table);
  // A statement changed the table of the schema.
  void wrote(std::string_view schema);
  // A statement changed only field `field` of the record with row id `id`, which now holds `text`
  // (as the engine returned it stored).
  void wroteField(std::string_view schema, long long id, std::string_view field, std::string text);
  bool written() const;
  // Before the COMMIT: what the transaction leaves in each table written. The records it was made
  // over with the fields written put in, or, after any other statement, read through it.
  void readWhatIsLeft(sqlite3* db);
  // After the COMMIT, through the same connection: each table written noted as this process's
  // change, and kept in the process's table cache; the store is over.
  void committed(sqlite3* db);
  // The transaction ended without a commit.
  void clear() { tables_.clear(); }

 private:
  struct Table {
    std::string schema;
    std::filesystem::path file;
    std::string table;
    TableState before;
    std::shared_ptr<const TableRows> left;
    bool written = false;
    bool fieldsOnly = true;  // every statement wrote one field, kept in `fields`
    std::vector<Field> fields;
  };
  Table* find(std::string_view schema);
  std::vector<Table> tables_;
};

}  // namespace kv
