#include "data/tables_as_read.h"

#include <algorithm>

namespace kv {

namespace {

bool sameRecords(const TableRows& a, const TableRows& b) {
  return a.fields == b.fields && a.ids == b.ids && a.rows == b.rows;
}

// Whether the table stands as it was read, but for what this process did to it since.
bool standsAsRead(const TableRead& r) {
  const std::optional<FileIdentity> now = identityOf(r.file);
  if (!now || !r.identity) return !now && !r.identity && !r.stamp && !r.rows;
  // Another program's file at the name (its import, its name of its own for the table), or one
  // this process put over such a file.
  if (!putHereOver(*now, *r.identity)) return false;
  // This process put it there since: a name of its own, a playback.
  if (*now != *r.identity) return true;
  const std::uint64_t writes = Database::writesTo(now->device, now->inode);
  if (r.stamp) {
    if (const std::optional<FileStamp> stamp = stampOf(r.file); stamp && *stamp == *r.stamp) return true;
    // Changed in place: by this process when it wrote the file since.
    return writes != r.stamp->processWrites;
  }
  if (writes != r.writes) return true;
  // Nothing tells the state of the file but its records.
  if (!r.rows) return false;
  Database db;
  if (!db.open(r.file)) return false;
  const std::optional<TableRows> rows = db.read(r.table);
  return rows && sameRecords(*rows, *r.rows);
}

}  // namespace

TableRead tableBeforeReading(const std::filesystem::path& file, const std::string& table) {
  TableRead read;
  read.file = file;
  read.table = table;
  read.identity = identityOf(file);
  if (read.identity) read.writes = Database::writesTo(read.identity->device, read.identity->inode);
  return read;
}

TableRead tableAsItStands(const std::filesystem::path& file, const std::string& table) {
  TableRead read = tableBeforeReading(file, table);
  if (!read.identity) return read;
  read.stamp = stampOf(file);
  if (read.stamp) return read;
  Database db;
  if (db.open(file))
    if (std::optional<TableRows> rows = db.read(table)) read.rows = std::make_shared<const TableRows>(std::move(*rows));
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

std::vector<std::string> TablesAsRead::changedElsewhere() const {
  std::vector<std::string> changed;
  for (const TableRead& r : tables_)
    if (!standsAsRead(r)) changed.push_back(r.file.filename().string());
  return changed;
}

std::optional<std::string> TablesAsRead::refusal(Withheld withheld) const {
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
         (withheld == Withheld::ComputedOrSaved ? "computed or saved" : "saved") + ". Open the window again.";
}

}  // namespace kv
