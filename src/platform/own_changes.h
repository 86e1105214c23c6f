#pragma once
// What this process's own committed stores, and the tables it put in place (a name of its own, its
// own step put back), left at the names of the input tables. A check of the tables a window read
// takes a table as standing when its file is in the state read, or in the state that this process's
// own last change there left, where that change was made over a state that stood: a store vouches
// only for the state it left, never for what another program did to the file before it or does
// afterwards.
//
// No change is kept: each one moves on, as it is noted, every live reading of its table for which
// it was made over the state standing then. A reading holds one state, shared with the process's
// copies of the records, so that memory follows the readings alive and the tables read, never the
// number of stores.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database.h"
#include "platform/table_cache.h"

struct sqlite3;

namespace kv {

// What a table's file holds, as a check compares it: nothing at the name, no such table, records
// that cannot be read, or records.
struct TableHeld {
  bool file = false;
  std::shared_ptr<const TableRows> rows;
  bool readable = true;
};

// The bytes of a file that this process put in place; the records of a table in them are read when
// first asked, and kept with the bytes.
class FileImage {
 public:
  explicit FileImage(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }
  TableHeld held(const std::string& table) const;

 private:
  std::string bytes_;
  mutable std::optional<std::pair<std::string, TableHeld>> read_;
};

// A table's file in one state: its stamp where it has one, and what it held.
struct TableState {
  bool present = true;  // a regular file stood at the name
  std::optional<FileStamp> stamp;
  // The records; none when the file held no such table, or (with `readable` false) could not be read.
  std::shared_ptr<const TableRows> rows;
  bool readable = true;
  // A file put in place holds these bytes: its records are read from them when first asked.
  std::shared_ptr<const FileImage> image;
};

// What the file in that state holds of the table.
TableHeld heldIn(const TableState& state, const std::string& table);
// Whether two files hold the same: no file at either name, the same records, or, both readable,
// neither the table. Records that cannot be read equal nothing.
bool sameHeld(const TableHeld& a, const TableHeld& b);

// One reading of a table, kept up by this process's changes at the table's name: the state read,
// moved on by each change noted since that was made over the state standing then. Taken before the
// reading reads, so that no change noted meanwhile is missed; the reader starts it with the state
// it read.
class OwnChangesMark {
 public:
  OwnChangesMark(const std::filesystem::path& file, std::string table);
  ~OwnChangesMark();
  OwnChangesMark(const OwnChangesMark&) = delete;
  OwnChangesMark& operator=(const OwnChangesMark&) = delete;

  // The state the reading read. Only the first call counts: a check starts a mark its reader did
  // not, with the state the reading holds.
  void start(const std::optional<FileStamp>& stamp, TableHeld held);
  // Starts anew from a state this process itself left there (the store of the reader's own window),
  // whatever stood before it.
  void restart(TableState state);
  // The state that stands for the reading: its stamp (none when it has none) and what it holds.
  const std::optional<FileStamp>& stamp() const { return state_.stamp; }
  TableHeld held() const { return heldIn(state_, table_); }
  const std::string& table() const { return table_; }

 private:
  friend void noteOwnChange(const std::filesystem::path&, TableState, TableState);
  friend std::size_t ownStatesKept(const std::filesystem::path&);
  // Moves the state on when the change was made over it.
  void fold(const TableState& before, const TableState& after);

  std::string name_;  // the table's file as one name (folderName)
  std::string table_;
  bool started_ = false;
  TableState state_;
  // Changes noted before the reader started the mark, in order.
  std::vector<std::pair<TableState, TableState>> waiting_;
};
std::shared_ptr<OwnChangesMark> markOwnChanges(const std::filesystem::path& file, const std::string& table);

// Notes a committed change of this process at the table's name: every live reading there is moved
// on by it when it was made over the state standing for that reading.
void noteOwnChange(const std::filesystem::path& file, TableState before, TableState after);
// How many changes of this process were ever noted at the name.
std::uint64_t ownChangesNoted(const std::filesystem::path& file);
// How many states of the table's file are kept for the live readings at the name: each reading's
// own, and those of the changes noted before its reader started it. For tests, which show it
// follows the readings and not the stores.
std::size_t ownStatesKept(const std::filesystem::path& file);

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
  // change, and kept in the process's table cache; the store is over. What it left in the file of
  // the schema, when `left` is given and that file was written.
  void committed(sqlite3* db, std::string_view schema = {}, std::optional<TableState>* left = nullptr);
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
