#include "data/tables_as_read.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kv {

namespace {

// The records of the table as its file holds them now, in the state `stamp` (taken before);
// none when they cannot be read (the file or the table gone, no database), `unread` (when given)
// telling why. Read through the process's copies, so that a loading pass need not read again a file
// that a check read.
std::shared_ptr<const TableRows> recordsNow(const std::filesystem::path& file, const std::string& table,
                                            const std::optional<FileStamp>& stamp, TableUnread* unread = nullptr) {
  TableUnread why;
  std::shared_ptr<const TableRows> rows =
      TableCache::ofProcess().rowsIn(file, table, stamp, [&]() -> std::optional<TableRows> {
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
      });
  if (unread) *unread = std::move(why);
  return rows;
}

// What the reading read: a missing file, or the records (none: a file without the table).
TableHeld heldRead(const TableRead& r) { return {r.identity.has_value(), r.rows, true}; }

// Whether the table stands as it was read, but for what this process did to it since.
bool standsAsRead(const TableRead& r) {
  // The state that stands: the one read, moved on by each change of this process made over a state
  // that stood then.
  std::optional<FileStamp> stamp = r.stamp;
  TableHeld held = heldRead(r);
  if (r.mark) {
    r.mark->start(r.stamp, held);
    stamp = r.mark->stamp();
    held = r.mark->held();
  }
  const std::optional<FileStamp> now = stampOf(r.file);
  if (stamp && now && *now == *stamp) return true;
  // Touched since by another program (its write, its file put at the name, a playback of its run,
  // or only the file's status: a link made to it, its mode, its times): what the step computes
  // from is the records, so they tell.
  if (!now && !identityOf(r.file)) return !held.file;
  if (!held.file) return false;
  TableUnread unread;
  std::shared_ptr<const TableRows> rows = recordsNow(r.file, r.table, now, &unread);
  return sameHeld(TableHeld{true, std::move(rows), unread.problem.empty()}, held);
}

}  // namespace

TableRead tableBeforeReading(const std::filesystem::path& file, const std::string& table) {
  TableRead read;
  read.file = file;
  read.table = table;
  read.mark = markOwnChanges(file, table);
  read.identity = identityOf(file);
  return read;
}

void readingDone(TableRead& read) {
  if (read.mark) read.mark->start(read.stamp, heldRead(read));
}

TableRead tableAsItStands(const std::filesystem::path& file, const std::string& table, TableUnread* unread) {
  if (unread) *unread = {};
  TableRead read = tableBeforeReading(file, table);
  if (read.identity) {
    read.stamp = stampOf(file);
    read.rows = recordsNow(file, table, read.stamp, unread);
  }
  readingDone(read);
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
