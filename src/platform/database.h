#pragma once
// The input database: one SQLite file per table. Table and field names are constants of the
// program, always quoted; every value goes through bound parameters. Fields are text; a hidden
// integer row id keeps the records in order and identical rows apart.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_journal.h"
#include "platform/folder_names.h"

struct sqlite3;

namespace kv {

// The records of one table, in order.
struct TableRows {
  std::vector<std::string> fields;             // field names, in table order
  std::vector<long long> ids;                  // row id of each record
  std::vector<std::vector<std::string>> rows;  // texts of each record, empty for NULL

  std::size_t count() const { return rows.size(); }
  // Index of a field by name, -1 when the table has no such field.
  int fieldIndex(std::string_view name) const;
  // Text of a field of record r (from 0); "" when the field does not exist.
  const std::string& text(std::size_t r, std::string_view field) const;
  bool operator==(const TableRows&) const = default;
};

// Why SQLite must not open the file at `path`: something other than a regular file stands where
// the engine keeps that file's journal. Nothing when the names there are clear.
std::optional<std::string> journalNamesProblem(const std::filesystem::path& path);

// Why the table's file at `path` cannot be opened, in the planner's words (a phrase to follow a
// colon): nothing stands at its name, or something that is no regular file (a folder, a pipe, a
// device, a link to one of them or to nothing). Nothing when a regular file, or a link to one,
// stands there, and when the name cannot be looked at (opening it then tells why).
std::optional<std::string> tableFileProblem(const std::filesystem::path& path);

// Gives the table's file at `path` a name of its own before a write changes it in place, when it
// has a second one (a hard link, as a snapshot made with `cp -al` leaves), and so the names beside
// it where the engine keeps its journal: each one's bytes go to a new file renamed into its place,
// the folder flushed (see kv::ownName), so that the other name keeps the bytes it had. A journal
// left beside the table by a stopped change is thus settled into the file of its own, never into
// the other name's. Why the write must not be made (a phrase to follow a colon) when one of them
// keeps its second name; nothing when the table may be written.
std::optional<std::string> ownTableName(const std::filesystem::path& path);

// Adds to `entries` what a step that replaces or changes the database file `name` of the folder
// has to put back to be undone: first the names beside it where the engine keeps its journal,
// then the file itself. A journal that a stopped change left there is settled first, the engine
// playing it back into its own file (given a name of its own first, see ownTableName), so that it
// never reaches another file put at that name.
// Why the step must not begin, naming what stands there, when one of those names is not a
// regular file or cannot be read (a phrase to follow a colon); nothing when the entries were added.
std::optional<std::string> keepDatabaseFile(const std::filesystem::path& folder, const std::string& name,
                                            std::vector<JournalEntry>& entries);

// Whether the bytes begin as a database file does (the engine's magic text).
bool isDatabaseImage(std::string_view bytes);

// The records of a table read through the connection, in row-id order: of the file attached under
// the schema ("main" the connection's own). Nothing when they cannot be read (the connection's
// error tells why).
std::optional<TableRows> readTableRows(sqlite3* db, std::string_view schema, std::string_view table);

// The planner's words for a failure the engine reported with this result code (a phrase to follow a
// colon): the file locked by another program, not a database, damaged, and so on. Nothing for a
// failure they do not name, which the engine's own message tells best. Every store and read says a
// lock in these words, whatever connection met it.
std::optional<std::string> plannersWords(int engineCode);
// Whether the engine's result code tells of another program's lock on the file.
bool isLockCode(int engineCode);
// Whether another connection holds a lock on the database file now (it reads or writes the file),
// which keeps the commit of a write out: to name the file that refused a store over several.
bool lockedElsewhere(const std::filesystem::path& file);

class StoreUnderWay;

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing file; with create, a missing file is created. False (error() tells why)
  // when it cannot be opened; what is no regular file (a pipe, a device, a folder) is refused
  // without being opened, and so is a file beside whose journal names stands anything but a
  // regular file.
  bool open(const std::filesystem::path& path, bool create = false);
  // Opens an existing file that is to be changed in place: given a name of its own first (see
  // kv::ownTableName). False (error() tells why) when it cannot be, and nothing is opened.
  bool openToChange(const std::filesystem::path& path);
  // Opens a copy of a database file's bytes held in memory, to be read only. False (error() tells
  // why) when the engine cannot take them.
  bool openImage(std::string_view bytes);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }
  // The last failure in the planner's words: the file locked by another program, not a
  // database, damaged, and so on; the engine's own message when it is none of these.
  std::string problem() const;
  // Whether the last failure was another program's lock on the file.
  bool locked() const { return isLockCode(code_); }
  const std::filesystem::path& path() const { return path_; }

  // False when the table is not there, and also when the file cannot be read: then error()
  // is not empty and problem() tells why.
  bool hasTable(std::string_view table);
  // Creates the table with every field TEXT behind the hidden row id.
  bool createTable(std::string_view table, const std::vector<std::string>& fields);
  std::vector<std::string> fields(std::string_view table);
  // Number of records, -1 when the table cannot be read.
  long recordCount(std::string_view table);
  // All records in order; nullopt when the table cannot be read.
  std::optional<TableRows> read(std::string_view table);
  // Appends a record; values beyond the fields are ignored, missing ones stay NULL.
  bool insert(std::string_view table, const std::vector<std::string>& values);
  // Appends records in order with one prepared statement (fast for many records); each record
  // as for insert. Stops at the first failure; outside a transaction the records go in together
  // or not at all.
  bool insertRows(std::string_view table, const std::vector<std::vector<std::string>>& rows);
  // Writes one field of the record with the given row id; with a schema, in that attached file.
  bool setField(std::string_view table, long long id, std::string_view field, const std::string& text,
                std::string_view schema = {});
  // Attaches another existing file under the schema name, so that one transaction spans both:
  // SQLite commits the files of a transaction together or not at all. The file is attached to be
  // changed, so it is first given a name of its own, as openToChange does.
  bool attach(const std::filesystem::path& path, std::string_view schema);
  // For a file being built from nothing: no rollback journal and no sync to disk on commit.
  // The builder syncs the finished file itself before it puts it in place.
  bool setBuildMode();
  // A transaction, under the write lock of every file of the connection from its start. What a
  // store committed is noted as this process's change (see own_changes.h); nothing of one that
  // failed or was rolled back.
  bool begin();
  bool commit();
  bool rollback();

  static std::string quoteIdentifier(std::string_view name);

 private:
  // True, with the reason kept, when something other than a regular file stands where SQLite
  // would look for the journal of the file at `path`.
  bool refusedBeside(const std::filesystem::path& path);
  // Keeps a reason told in the program's own words, not as one of the engine's failures.
  bool refused(std::string reason);
  // Takes away the super-journals beside the file that no journal names any more (see
  // kv::removeLeftSuperJournals), once the file's own journal is rolled back.
  void removeSpentSuperJournals();
  bool exec(const std::string& sql);
  void fail();
  // Ends the store of a transaction that the engine rolled back on a failure.
  void dropRolledBack();
  // Before a statement writes the table of the schema: outside a transaction one is begun for it
  // alone, and the table is taken as it stands under the write lock (see StoreUnderWay). False,
  // with the reason, when the lock cannot be had.
  bool beginWrite(std::string_view schema, std::string_view table);
  // After the statement, `ok` telling whether it wrote: the transaction begun for it is committed,
  // or rolled back with the statement's failure kept. What the statement returns.
  bool endWrite(bool ok);
  // The statement wrote the table of the schema.
  void wrote(std::string_view schema);
  // Whether the column keeps a text stored into it as given (its affinity is text, or none).
  bool keepsTextAsGiven(std::string_view schema, std::string_view table, std::string_view field);
  struct Attached {
    std::string schema;
    std::filesystem::path file;
  };
  // The file of the schema ("main" the connection's own); none when no such schema is attached.
  const std::filesystem::path* fileOf(std::string_view schema) const;
  sqlite3* db_ = nullptr;
  std::string error_;
  int code_ = 0;
  std::filesystem::path path_;
  std::vector<Attached> attached_;
  std::unique_ptr<StoreUnderWay> store_;  // the open transaction's writes
  bool implicit_ = false;                 // the transaction was begun for one statement
  bool building_ = false;                 // setBuildMode: a file no reading has seen
};

}  // namespace kv
