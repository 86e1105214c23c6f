#include "data/tables_as_read.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv {

namespace {

bool sameRecords(const TableRows& a, const TableRows& b) {
  return a.fields == b.fields && a.ids == b.ids && a.rows == b.rows;
}

// The records of the table as its file holds them now; none when they cannot be read (the file
// or the table gone, no database), `unread` (when given) telling why. Read through the process's
// copies, so that a loading pass need not read again a file that a check read. `stamped` gets the
// state they are of.
std::shared_ptr<const TableRows> recordsNow(const std::filesystem::path& file, const std::string& table,
                                            std::optional<FileStamp>* stamped = nullptr,
                                            TableUnread* unread = nullptr) {
  TableUnread why;
  std::shared_ptr<const TableRows> rows = TableCache::ofProcess().rows(
      file, table,
      [&]() -> std::optional<TableRows> {
        Database db;
        if (!db.open(file)) {
          why = {db.problem(), false};
          return std::nullopt;
        }
        // A file without the table holds no records, and nothing is wrong with it.
        if (!db.hasTable(table) && db.error().empty()) return std::nullopt;
        std::optional<TableRows> records = db.read(table);
        if (!records) why = {db.problem(), true};
        return records;
      },
      stamped);
  if (unread) *unread = std::move(why);
  return rows;
}

// The records of the table as a playback put its file back; none when they cannot be read. Kept:
// every check after the playback asks again.
std::shared_ptr<const TableRows> recordsPutBack(const std::shared_ptr<const std::string>& bytes,
                                                const std::string& table) {
  struct Kept {
    std::shared_ptr<const std::string> bytes;  // held, so that no other bytes come to the same address
    std::shared_ptr<const TableRows> rows;
  };
  static std::map<std::pair<const std::string*, std::string>, Kept> read;
  const auto key = std::make_pair(bytes.get(), table);
  if (const auto it = read.find(key); it != read.end()) return it->second.rows;
  std::shared_ptr<const TableRows> rows;
  Database db;
  if (db.openImage(*bytes) && db.hasTable(table))
    if (std::optional<TableRows> records = db.read(table)) rows = std::make_shared<const TableRows>(std::move(*records));
  read.emplace(key, Kept{bytes, rows});
  return rows;
}

// Whether `now` is, or stands on, a file that a playback put back holding the records read, and
// this process committed writes to it (or to a file it put over it) since: those are the planner's
// own, as on the file read itself.
bool writtenHereOverThePutBack(const FileIdentity& now, const TableRead& r) {
  const std::optional<PutBack> back = playbackBeneath(now);
  if (!back || !back->bytes || !r.rows) return false;
  const std::shared_ptr<const TableRows> put = recordsPutBack(back->bytes, r.table);
  if (!put || !sameRecords(*put, *r.rows)) return false;
  // Each of these files was made where it was put: what it counts was written to it since.
  return std::any_of(back->files.begin(), back->files.end(),
                     [](const FileIdentity& f) { return Database::writesTo(f) > 0; });
}

// Whether the table stands as it was read, but for what this process did to it since.
bool standsAsRead(const TableRead& r) {
  const std::optional<FileIdentity> now = identityOf(r.file);
  if (!now || !r.identity) return !now && !r.identity;
  if (*now == *r.identity) {
    const std::uint64_t writes = Database::writesTo(*now);
    if (r.stamp) {
      if (const std::optional<FileStamp> stamp = stampOf(r.file); stamp && *stamp == *r.stamp) return true;
      // Changed in place by this process: it wrote the file since.
      if (writes != r.stamp->processWrites) return true;
    } else if (writes != r.writes) {
      return true;
    }
  } else if (putHereOver(*now, *r.identity)) {
    // Put there by this process since: a name of its own, its own step put back.
    return true;
  } else if (writtenHereOverThePutBack(*now, r)) {
    // A playback put back the file read; the planner stored into it since.
    return true;
  }
  // Touched by another program (its write, its file put at the name, a playback of its run, or
  // only the file's status: a link made to it, its mode, its times): what the step computes from
  // is the records, so they tell.
  TableUnread unread;
  const std::shared_ptr<const TableRows> rows = recordsNow(r.file, r.table, nullptr, &unread);
  // A file read without the table (an empty one, say) stands while it still holds none.
  if (!r.rows) return !rows && unread.problem.empty();
  return rows && (rows == r.rows || sameRecords(*rows, *r.rows));
}

}  // namespace

TableRead tableBeforeReading(const std::filesystem::path& file, const std::string& table) {
  TableRead read;
  read.file = file;
  read.table = table;
  read.identity = identityOf(file);
  if (read.identity) read.writes = Database::writesTo(*read.identity);
  return read;
}

TableRead tableAsItStands(const std::filesystem::path& file, const std::string& table, TableUnread* unread) {
  if (unread) *unread = {};
  TableRead read = tableBeforeReading(file, table);
  if (!read.identity) return read;
  read.rows = recordsNow(file, table, &read.stamp, unread);
  return read;
}

void TablesAsRead::add(TableRead read) {
  // A loader names each table's file the one way: the names are compared as written.
  const auto same = std::find_if(tables_.begin(), tables_.end(),
                                 [&](const TableRead& t) { return t.file.native() == read.file.native(); });
  if (same != tables_.end())
    *same = std::move(read);
  else
    tables_.push_back(std::move(read));
}

void TablesAsRead::add(const TablesAsRead& later) {
  for (const TableRead& r : later.tables_) add(r);
}

std::vector<std::string> TablesAsRead::changedElsewhere() const {
  std::vector<std::string> changed;
  for (const TableRead& r : tables_)
    if (!standsAsRead(r)) changed.push_back(r.file.filename().string());
  return changed;
}

std::optional<std::string> TablesAsRead::refusal(Withheld withheld, const std::string& wayBack) const {
  const std::vector<std::string> changed = changedElsewhere();
  if (changed.empty()) return std::nullopt;
  // A few names are enough: an import changes every table.
  constexpr std::size_t kNamed = 3;
  std::string files;
  for (std::size_t i = 0; i < changed.size() && i < kNamed; ++i) {
    if (i > 0) files += i + 1 == changed.size() ? " and " : ", ";
    files += changed[i];
  }
  if (changed.size() > kNamed) files += " and " + std::to_string(changed.size() - kNamed) + " more";
  const std::filesystem::path folder = tables_.front().file.parent_path();
  return "The school's tables were changed by another program (" + files + ", in the data folder " + folder.string() +
         ") since this window read them; nothing was " +
         (withheld == Withheld::ComputedOrSaved ? "computed or saved" : "saved") + ". " + wayBack;
}

}  // namespace kv
