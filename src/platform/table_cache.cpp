#include "platform/table_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace kv {

namespace {

bool sameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The first 100 bytes of an SQLite file: its magic text (isDatabaseImage), the format versions at
// 18 and 19 (1: rollback journal, 2: write-ahead log) and the change counter at 24, big-endian.
constexpr std::size_t kHeader = 100;

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
  return device == o.device && inode == o.inode && size == o.size && sameTime(modified, o.modified) &&
         sameTime(changed, o.changed) && changeCounter == o.changeCounter && processWrites == o.processWrites;
}

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
  FileStamp s;
  // The kind of file comes first: opening a pipe with no writer would wait for one for ever.
  // Should the file be swapped for a pipe in between, the open still returns at once.
  struct stat named {};
  if (::stat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return std::nullopt;
  // Kept records would hide what stands in the way of the engine: the read is made, and refused.
  if (journalNamesProblem(file)) return std::nullopt;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // With its birth time, which tells this process's writes to it from those to an earlier file of
  // the same inode.
  struct statx st {};
  unsigned char header[kHeader];
  const bool read = ::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) == 0 &&
                    S_ISREG(st.stx_mode) && ::pread(fd, header, kHeader, 0) == static_cast<ssize_t>(kHeader);
  ::close(fd);
  if (!read || !isDatabaseImage(std::string_view(reinterpret_cast<const char*>(header), kHeader)) || header[18] != 1 ||
      header[19] != 1)
    return std::nullopt;
  const FileIdentity identity = identityOf(st);
  s.device = identity.device;
  s.inode = identity.inode;
  s.size = static_cast<std::int64_t>(st.stx_size);
  s.modified = std::timespec{st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec};
  s.changed = std::timespec{st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec};
  s.processWrites = Database::writesTo(identity);
  s.changeCounter = static_cast<std::uint32_t>(header[24]) << 24 | static_cast<std::uint32_t>(header[25]) << 16 |
                    static_cast<std::uint32_t>(header[26]) << 8 | static_cast<std::uint32_t>(header[27]);
  return s;
}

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

std::shared_ptr<const TableRows> TableCache::rows(const std::filesystem::path& file, std::string_view table,
                                                  const std::function<std::optional<TableRows>()>& read,
                                                  std::optional<FileStamp>* stamped) {
  const std::string key = file.string();
  // The stamp comes before the read: a change made while the records are read shows at the next
  // call as a stamp that no longer matches, never as records older than their stamp.
  const std::optional<FileStamp> stamp = stamp_(file);
  if (stamped) *stamped = stamp;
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
