#include "platform/table_cache.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace kv {

namespace {

bool sameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The first 100 bytes of an SQLite file: its magic text (isDatabaseImage), the format versions at
// 18 and 19 (1: rollback journal, 2: write-ahead log) and the change counter at 24, big-endian.
constexpr std::size_t kHeader = 100;

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
  return file == o.file && size == o.size && sameTime(modified, o.modified) && sameTime(changed, o.changed) &&
         changeCounter == o.changeCounter;
}

namespace {

FileClock fileClock = FileClock::AsItIs;

// Whether a change made now could leave the status-change time `changed` as it is: the file system's
// clock has not yet ticked past it. Times in whole seconds are a coarse file system's (ext3 with small
// inodes, exFAT through its user-space driver, FAT in two-second steps); finer ones follow the
// kernel's clock, which ticks every few milliseconds and lags the precise time by up to a tick.
bool withinTick(const std::timespec& changed) {
  if (fileClock == FileClock::Settled || fileClock == FileClock::Frozen) return fileClock == FileClock::Frozen;
  using namespace std::chrono;
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const nanoseconds tick = changed.tv_nsec == 0 ? nanoseconds(seconds(2)) : nanoseconds(milliseconds(25));
  const auto at = [](const std::timespec& t) { return seconds(t.tv_sec) + nanoseconds(t.tv_nsec); };
  return at(now) < at(changed) + tick;
}

// The stamp of a file of that identity and status whose header is `header`; nothing when it is no
// SQLite file in rollback-journal mode, its identity is unsure, or it changed within the tick of the
// file system's clock that is still running: a change later in that tick (another program's copy of
// a file of the same size and change counter, say) would leave every part of the stamp as it is.
std::optional<FileStamp> stampFrom(const std::optional<FileIdentity>& identity, const struct statx& st,
                                   const unsigned char* header) {
  if (!identity || !identity->sure() ||
      !isDatabaseImage(std::string_view(reinterpret_cast<const char*>(header), kHeader)) || header[18] != 1 ||
      header[19] != 1)
    return std::nullopt;
  FileStamp s;
  s.file = *identity;
  s.size = static_cast<std::int64_t>(st.stx_size);
  s.modified = std::timespec{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
  s.changed = std::timespec{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
  if (fileClock == FileClock::Frozen) s.modified = s.changed = std::timespec{1'000'000'000, 0};
  if (fileClock == FileClock::WholeSeconds) s.modified.tv_nsec = s.changed.tv_nsec = 0;
  if (withinTick(s.changed)) return std::nullopt;
  s.changeCounter = static_cast<std::uint32_t>(header[24]) << 24 | static_cast<std::uint32_t>(header[25]) << 16 |
                    static_cast<std::uint32_t>(header[26]) << 8 | static_cast<std::uint32_t>(header[27]);
  return s;
}

}  // namespace

std::optional<FileStamp> stampThrough(sqlite3* db, std::string_view schema, const std::filesystem::path& file) {
  const std::string name(schema);
  int moved = 1;
  sqlite3_file* opened = nullptr;
  if (sqlite3_file_control(db, name.c_str(), SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved ||
      sqlite3_file_control(db, name.c_str(), SQLITE_FCNTL_FILE_POINTER, &opened) != SQLITE_OK || !opened ||
      !opened->pMethods)
    return std::nullopt;
  // The identity and status through an O_PATH opening, whose closing unlocks nothing.
  const int fd = ::open(file.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct statx st {};
  const std::optional<FileIdentity> identity = identityOf(fd, st);
  ::close(fd);
  unsigned char header[kHeader];
  if (!identity || opened->pMethods->xRead(opened, header, static_cast<int>(kHeader), 0) != SQLITE_OK)
    return std::nullopt;
  return stampFrom(identity, st, header);
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  // The kind of file comes first: opening a pipe with no writer would wait for one for ever.
  // Should the file be swapped for a pipe in between, the open still returns at once.
  struct stat named {};
  if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
  // Kept records would hide what stands in the way of the engine: the read is made, and refused.
  if (journalNamesProblem(file)) return std::nullopt;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct statx st {};
  unsigned char header[kHeader];
  const std::optional<FileIdentity> identity = identityOf(fd, st);
  const bool read = identity && ::pread(fd, header, kHeader, 0) == static_cast<ssize_t>(kHeader);
  ::close(fd);
  if (!read) return std::nullopt;
  return stampFrom(identity, st, header);
}

void fileClockForTests(FileClock clock) { fileClock = clock; }

TableCache& TableCache::ofProcess() {
  static TableCache cache;
  return cache;
}

TableCache::Entry* TableCache::find(const std::string& file, std::string_view table) {
  for (Entry& e : entries_)
    if (e.file == file && e.table == table) return &e;
  return nullptr;
}

void TableCache::keep(Entry entry) {
  if (Entry* e = find(entry.file, entry.table)) {
    *e = std::move(entry);
    return;
  }
  if (entries_.size() >= limit_ && !entries_.empty()) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    *oldest = std::move(entry);
    return;
  }
  if (limit_ > 0) entries_.push_back(std::move(entry));
}

void TableCache::keep(const std::filesystem::path& file, std::string_view table, const FileStamp& stamp,
                      std::shared_ptr<const TableRows> rows) {
  if (rows) keep(Entry{file.string(), std::string(table), stamp, std::move(rows), ++uses_});
}

void TableCache::forget(const std::filesystem::path& file, std::string_view table) {
  if (Entry* e = find(file.string(), table)) entries_.erase(entries_.begin() + (e - entries_.data()));
}

std::shared_ptr<const TableRows> TableCache::rows(const std::filesystem::path& file, std::string_view table,
                                                  const std::function<std::optional<TableRows>()>& read,
                                                  std::optional<FileStamp>* stamped) {
  // The stamp comes before the read: a change made while the records are read shows at the next
  // call as a stamp that no longer matches, never as records older than their stamp.
  const std::optional<FileStamp> stamp = stamp_(file);
  if (stamped) *stamped = stamp;
  return rowsIn(file, table, stamp, read);
}

std::shared_ptr<const TableRows> TableCache::rowsIn(const std::filesystem::path& file, std::string_view table,
                                                    const std::optional<FileStamp>& stamp,
                                                    const std::function<std::optional<TableRows>()>& read) {
  const std::string key = file.string();
  Entry* kept = find(key, table);
  if (stamp && kept && kept->stamp == *stamp) {
    kept->lastUse = ++uses_;
    return kept->rows;
  }
  // A file that can no longer be stamped is read anew each time from now on.
  if (!stamp && kept) entries_.erase(entries_.begin() + (kept - entries_.data()));
  ++reads_;
  std::optional<TableRows> fresh = read();
  if (!fresh) return nullptr;
  auto rows = std::make_shared<const TableRows>(std::move(*fresh));
  if (stamp) keep(Entry{key, std::string(table), *stamp, rows, ++uses_});
  return rows;
}

}  // namespace kv
