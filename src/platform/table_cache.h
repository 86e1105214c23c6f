#pragma once
// The records of the input tables as this process last read them. Every loading pass reads its
// tables anew, and most passes find them as the last one left them: the records are then taken
// from memory, and only a file that changed since is opened and read through SQLite again.
//
// A file counts as unchanged while all of these hold what they held before it was last read:
// its device and inode (a file put in place by a rename is another file), its size, its
// modification and status-change times to the nanosecond, SQLite's change counter in its header
// (raised by every commit of any connection, in this process or another) and the count of
// writes this process has made to the file. The last two cover a change within one tick of
// the file system's clock, which leaves the size and the times as they were. A file SQLite keeps
// in write-ahead mode (its changes then lie in another file) or that is no database at all is
// always read anew, and so is one that can no longer be stamped after a first read was kept.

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
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::timespec modified{};
  std::timespec changed{};
  std::uint32_t changeCounter = 0;  // SQLite's file change counter
  std::uint64_t processWrites = 0;  // Database::writesTo the file when the stamp was taken

  bool operator==(const FileStamp& o) const;
};

// The stamp of a database file; nothing when it is missing, no regular file (it is never opened
// then), no SQLite file in rollback-journal mode, or cannot be read, and when something other
// than a regular file stands where the engine keeps its journal (the read that follows refuses it).
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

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
