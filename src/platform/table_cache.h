#pragma once
// The records of the input tables as this process last read them. Every loading pass reads its
// tables anew, and most passes find them as the last one left them: the records are then taken
// from memory, and only a file that changed since is opened and read through SQLite again.
//
// A file counts as unchanged while all of these hold what they held before it was last read:
// its identity (a file put in place by a rename is another file, and so is a new file on the
// inode of a removed one), its size, its modification and status-change times to the nanosecond,
// and SQLite's change counter in its header (raised by every commit of any connection, in this
// process or another), which covers a commit whose times were set back. A file SQLite keeps in
// write-ahead mode (its changes then lie in another file), one that is no database at all, one whose
// identity is unsure (see FileIdentity), and one that changed within the tick of the file system's
// clock that still runs (a later change in it may leave the stamp whole) are always read anew, and
// so is one that can no longer be stamped after a first read was kept.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database.h"

namespace kv {

// What identifies the state of a database file without reading its records.
struct FileStamp {
  FileIdentity file;
  std::int64_t size = 0;
  std::timespec modified{};
  std::timespec changed{};
  std::uint32_t changeCounter = 0;  // SQLite's file change counter

  bool operator==(const FileStamp& o) const;
};

// The stamp of a database file; nothing when it is missing, no regular file (it is never opened
// then), no SQLite file in rollback-journal mode, or cannot be read, when its identity is unsure,
// when something other than a regular file stands where the engine keeps its journal (the read
// that follows refuses it), and while the tick of the file system's clock in which it last changed
// runs: a change later in that tick may leave every part of the stamp as it was. A store's own
// stamp, taken just after its commit, is always such: what it left is compared by its records.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

// The stamp of a database file taken through a connection of this process that has it open as
// `schema`: its header read through the connection's own opening, never through another. An
// opening of this process closed on a file unlocks every lock the process holds on it, the
// engine's own among them: while a connection holds the file locked, its stamp is taken so. Nothing
// when stampOf would give nothing, and when the file at the name is no longer the connection's.
std::optional<FileStamp> stampThrough(sqlite3* db, std::string_view schema, const std::filesystem::path& file);

// For tests: the file system's clock as a test stands it in.
enum class FileClock {
  AsItIs,
  Settled,  // each tick ended with the change that began it: every stamp tells
  Frozen,   // a clock that never moves on, the coarsest there is: every change falls in one tick
  // The clock as it is, on a file system that keeps times in whole seconds (ext3 with small
  // inodes, exFAT): two changes within one second leave the same times.
  WholeSeconds,
};
void fileClockForTests(FileClock clock);

class TableCache {
 public:
  using Stamper = std::function<std::optional<FileStamp>(const std::filesystem::path&)>;

  // At most `tables` tables are kept; the one used longest ago gives way. `stamp` tells the
  // state of a file (a test hands one whose clock never moves on).
  explicit TableCache(std::size_t tables = 64, Stamper stamp = stampOf) : limit_(tables), stamp_(std::move(stamp)) {}

  // The one of this process, which every loader reads through.
  static TableCache& ofProcess();

  // The records of `table` in `file`: those kept from the last read while the file is
  // unchanged, otherwise what `read` returns, kept for the next call. Nothing when `read`
  // gives nothing (it tells the caller why). `stamped`, when given, gets the state of the file
  // the records are of (none when it has no stamp).
  std::shared_ptr<const TableRows> rows(const std::filesystem::path& file, std::string_view table,
                                        const std::function<std::optional<TableRows>()>& read,
                                        std::optional<FileStamp>* stamped = nullptr);
  // The same for a file whose state is `stamp`, taken by the caller.
  std::shared_ptr<const TableRows> rowsIn(const std::filesystem::path& file, std::string_view table,
                                          const std::optional<FileStamp>& stamp,
                                          const std::function<std::optional<TableRows>()>& read);

  // Keeps `rows` as the records of `table` in the file in the state `stamp`: what this process's
  // own store left there, so that the next reading need not read them again.
  void keep(const std::filesystem::path& file, std::string_view table, const FileStamp& stamp,
            std::shared_ptr<const TableRows> rows);
  // Forgets the records kept of `table` in `file`: a store changed them, and no stamp tells its state.
  void forget(const std::filesystem::path& file, std::string_view table);

  // How many times `read` was called: the files read anew.
  std::uint64_t reads() const { return reads_; }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string file;
    std::string table;
    FileStamp stamp;
    std::shared_ptr<const TableRows> rows;
    std::uint64_t lastUse = 0;
  };
  Entry* find(const std::string& file, std::string_view table);
  void keep(Entry entry);

  std::size_t limit_;
  Stamper stamp_;
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
  std::uint64_t reads_ = 0;
};

}  // namespace kv
