#include "platform/own_changes.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/folder_names.h"

namespace kv {

namespace {

struct Log {
  std::uint64_t last = 0;  // the number of the last change noted
  // The changes kept, by the table's name as one (folderName), and how many were ever noted there.
  std::map<std::string, std::vector<OwnChange>, std::less<>> kept;
  std::map<std::string, std::uint64_t, std::less<>> noted;
  std::multiset<std::uint64_t> marks;  // what each live mark has seen
};

Log& log() {
  // Never destroyed: a reading's mark may outlive the statics of this file.
  static Log* const l = new Log;
  return *l;
}

// Lets go of the changes that every live mark saw: no check walks them again.
void letGo(Log& l) {
  const std::uint64_t seenByAll = l.marks.empty() ? l.last : *l.marks.begin();
  for (auto it = l.kept.begin(); it != l.kept.end();) {
    std::vector<OwnChange>& changes = it->second;
    changes.erase(changes.begin(), std::find_if(changes.begin(), changes.end(),
                                                [&](const OwnChange& c) { return c.number > seenByAll; }));
    it = changes.empty() ? l.kept.erase(it) : std::next(it);
  }
}

// The records of a table in a file's bytes; none when they hold no such table or cannot be read.
// Kept: a check asks again for each reading it walks.
TableHeld heldInBytes(const std::shared_ptr<const std::string>& bytes, const std::string& table) {
  struct Kept {
    std::shared_ptr<const std::string> bytes;  // held, so that no other bytes come to the same address
    TableHeld held;
  };
  static std::map<std::pair<const std::string*, std::string>, Kept> read;
  const auto key = std::make_pair(bytes.get(), table);
  if (const auto it = read.find(key); it != read.end()) return it->second.held;
  TableHeld held{true, nullptr, false};
  Database db;
  if (db.openImage(*bytes)) {
    if (db.hasTable(table)) {
      if (std::optional<TableRows> records = db.read(table))
        held = {true, std::make_shared<const TableRows>(std::move(*records)), true};
    } else {
      held.readable = db.error().empty();
    }
  }
  // The bytes of a file let go are not asked for again.
  for (auto it = read.begin(); it != read.end();)
    it = it->second.bytes.use_count() == 1 ? read.erase(it) : std::next(it);
  read.emplace(key, Kept{bytes, held});
  return held;
}

// True when the file of the schema reads, and holds no such table.
bool hasNoTable(sqlite3* db, std::string_view schema, std::string_view table) {
  const std::string sql =
      "SELECT 1 FROM " + Database::quoteIdentifier(schema) + ".sqlite_master WHERE type='table' AND name=?1";
  sqlite3_stmt* st = nullptr;
  bool none = false;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    none = sqlite3_step(st) == SQLITE_DONE;
  }
  sqlite3_finalize(st);
  return none;
}

}  // namespace

TableHeld heldIn(const TableState& state, const std::string& table) {
  if (!state.present) return {false, nullptr, true};
  if (state.bytes && !state.rows) return heldInBytes(state.bytes, table);
  return {true, state.rows, state.readable};
}

bool sameHeld(const TableHeld& a, const TableHeld& b) {
  if (!a.file || !b.file) return a.file == b.file;
  if (a.rows && b.rows) return a.rows == b.rows || *a.rows == *b.rows;
  return !a.rows && !b.rows && a.readable && b.readable;
}

OwnChangesMark::OwnChangesMark(std::uint64_t seen) : seen_(seen) { log().marks.insert(seen); }

OwnChangesMark::~OwnChangesMark() {
  Log& l = log();
  l.marks.erase(l.marks.find(seen_));
}

std::shared_ptr<const OwnChangesMark> markOwnChanges() { return std::make_shared<const OwnChangesMark>(log().last); }

void noteOwnChange(const std::filesystem::path& file, TableState before, TableState after) {
  Log& l = log();
  letGo(l);
  const std::string name = folderName(file);
  l.kept[name].push_back(OwnChange{++l.last, std::move(before), std::move(after)});
  ++l.noted[name];
}

std::vector<const OwnChange*> ownChangesSince(const std::filesystem::path& file, const OwnChangesMark* mark) {
  const Log& l = log();
  std::vector<const OwnChange*> since;
  if (l.kept.empty()) return since;
  const auto it = l.kept.find(folderName(file));
  if (it == l.kept.end()) return since;
  for (const OwnChange& c : it->second)
    if (!mark || c.number > mark->seen()) since.push_back(&c);
  return since;
}

std::uint64_t ownChangesNoted(const std::filesystem::path& file) {
  const auto it = log().noted.find(folderName(file));
  return it == log().noted.end() ? 0 : it->second;
}

void StoreUnderWay::writing(sqlite3* db, std::string_view schema, const std::filesystem::path& file,
                            std::string_view table) {
  if (find(schema)) return;
  Table t;
  t.schema = schema;
  t.file = file;
  t.table = table;
  // The records as this process last read them, while the file is still in that state. Nothing
  // here opens the file but the connection: it holds the file locked.
  t.before.stamp = stampThrough(db, schema, file);
  t.before.rows =
      TableCache::ofProcess().rowsIn(file, table, t.before.stamp, [&] { return readTableRows(db, schema, table); });
  // Without the table, a store that makes it.
  if (!t.before.rows) t.before.readable = hasNoTable(db, schema, table);
  tables_.push_back(std::move(t));
}

StoreUnderWay::Table* StoreUnderWay::find(std::string_view schema) {
  const auto it = std::find_if(tables_.begin(), tables_.end(), [&](const Table& t) { return t.schema == schema; });
  return it == tables_.end() ? nullptr : &*it;
}

void StoreUnderWay::wrote(std::string_view schema) {
  if (Table* t = find(schema)) {
    t->written = true;
    t->fieldsOnly = false;
  }
}

void StoreUnderWay::wroteField(std::string_view schema, long long id, std::string_view field, std::string text) {
  if (Table* t = find(schema)) {
    t->written = true;
    if (t->fieldsOnly) t->fields.push_back({id, std::string(field), std::move(text)});
  }
}

bool StoreUnderWay::written() const {
  return std::any_of(tables_.begin(), tables_.end(), [](const Table& t) { return t.written; });
}

namespace {

// The records `before` with each field written put in; none when one of them is not there.
std::shared_ptr<const TableRows> withFields(const TableRows& before, const std::vector<StoreUnderWay::Field>& fields) {
  auto rows = std::make_shared<TableRows>(before);
  for (const StoreUnderWay::Field& f : fields) {
    const int column = rows->fieldIndex(f.field);
    const auto at = std::lower_bound(rows->ids.begin(), rows->ids.end(), f.id);
    if (column < 0 || at == rows->ids.end() || *at != f.id) return nullptr;
    rows->rows[static_cast<std::size_t>(at - rows->ids.begin())][static_cast<std::size_t>(column)] = f.text;
  }
  return rows;
}

}  // namespace

void StoreUnderWay::readWhatIsLeft(sqlite3* db) {
  for (Table& t : tables_) {
    if (!t.written) continue;
    // The records read in row-id order: a field is found by a search.
    t.left = t.fieldsOnly && t.before.rows && std::is_sorted(t.before.rows->ids.begin(), t.before.rows->ids.end())
                 ? withFields(*t.before.rows, t.fields)
                 : nullptr;
    if (t.left) continue;
    std::optional<TableRows> left = readTableRows(db, t.schema, t.table);
    t.left = left ? std::make_shared<const TableRows>(std::move(*left)) : nullptr;
  }
}

void StoreUnderWay::committed(sqlite3* db) {
  for (Table& t : tables_) {
    if (!t.written) continue;
    TableState after;
    after.rows = t.left;
    after.readable = t.left != nullptr;
    // The commit raised the file's change counter by one: a stamp further on holds another
    // program's commit since, and is none of this store's.
    after.stamp = stampThrough(db, t.schema, t.file);
    if (!after.stamp || !t.before.stamp || after.stamp->file != t.before.stamp->file ||
        after.stamp->changeCounter != t.before.stamp->changeCounter + 1)
      after.stamp.reset();
    if (after.stamp)
      TableCache::ofProcess().keep(t.file, t.table, *after.stamp, after.rows);
    else
      TableCache::ofProcess().forget(t.file, t.table);
    noteOwnChange(t.file, std::move(t.before), std::move(after));
  }
  tables_.clear();
}

}  // namespace kv
