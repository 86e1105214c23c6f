#include "data/tables_as_read.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/file_journal.h"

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
          why = {db.problem(), false, db.locked()};
          return std::nullopt;
        }
        // A file without the table holds no records, and nothing is wrong with it. One that cannot
        // be read is not tried again: a lock would be waited for twice.
        if (!db.hasTable(table)) {
          if (!db.error().empty()) why = {db.problem(), true, db.locked()};
          return std::nullopt;
        }
        std::optional<TableRows> records = db.read(table);
        if (!records) why = {db.problem(), true, db.locked()};
        return records;
      });
  if (unread) *unread = std::move(why);
  return rows;
}

// What the reading read: a missing file, or the records (none: a file without the table).
TableHeld heldRead(const TableRead& r) { return {r.identity.has_value(), r.rows, true}; }

enum class Standing { AsRead, Changed, Locked };

// Whether the table stands as it was read, but for what this process did to it since; Locked when
// its records were needed to tell and another program's lock kept them out past the busy timeout,
// `why` then getting the planner's words for the lock.
Standing standing(const TableRead& r, std::string& why) {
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
  if (stamp && now && *now == *stamp) return Standing::AsRead;
  // Touched since by another program (its write, its file put at the name, a playback of its run,
  // or only the file's status: a link made to it, its mode, its times): what the step computes
  // from is the records, so they tell.
  const auto asRead = [](bool same) { return same ? Standing::AsRead : Standing::Changed; };
  if (!now && !identityOf(r.file)) return asRead(!held.file);
  if (!held.file) return Standing::Changed;
  TableUnread unread;
  std::shared_ptr<const TableRows> rows = recordsNow(r.file, r.table, now, &unread);
  // A lock hides the records; it changes none of them.
  if (unread.locked) {
    why = std::move(unread.problem);
    return Standing::Locked;
  }
  return asRead(sameHeld(TableHeld{true, std::move(rows), unread.problem.empty()}, held));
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

TablesAsRead::Check TablesAsRead::check() const {
  Check found;
  for (const TableRead& r : tables_) {
    const Standing now = standing(r, found.lock);
    if (now == Standing::Changed) found.changed.push_back(r.file.filename().string());
    if (now == Standing::Locked) found.locked.push_back(r.file.filename().string());
  }
  return found;
}

std::vector<std::string> TablesAsRead::changedElsewhere() const { return check().changed; }

std::optional<std::string> TablesAsRead::refusal(Withheld withheld, const std::string& wayBack) const {
  const Check found = check();
  if (found.changed.empty() && found.locked.empty()) return std::nullopt;
  const std::string folder = tables_.front().file.parent_path().string();
  const std::string nothing = withheld == Withheld::ComputedOrSaved ? "computed or saved" : "saved";
  // A change sends the planner back to read the school anew, which then meets any lock as well.
  if (!found.changed.empty())
    return "The school's tables were changed by another program (" + fewNames(found.changed) + ", in the data folder " +
           folder + ") since this window read them; nothing was " + nothing + ". " + wayBack;
  // No way back to take: started again once the other program lets go, the step reads them anew.
  return "The school's tables could not be read (" + fewNames(found.locked) + ", in the data folder " + folder +
         "): " + found.lock + ". Nothing was " + nothing + ".";
}

}  // namespace kv
