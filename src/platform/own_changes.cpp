#include "platform/own_changes.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/folder_names.h"

namespace kv {

namespace {

struct Registry {
  // The live readings, by their table's file as one name (folderName), and how many changes were
  // ever noted there.
  std::map<std::string, std::vector<OwnChangesMark*>, std::less<>> readings;
  std::map<std::string, std::uint64_t, std::less<>> noted;
};

Registry& registry() {
  // Never destroyed: a reading may outlive the statics of this file.
  static Registry* const r = new Registry;
  return *r;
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

TableHeld FileImage::held(const std::string& table) const {
  if (read_ && read_->first == table) return read_->second;
  TableHeld held{true, nullptr, false};
  Database db;
  if (db.openImage(bytes_)) {
    if (db.hasTable(table)) {
      if (std::optional<TableRows> records = db.read(table))
        held = {true, std::make_shared<const TableRows>(std::move(*records)), true};
    } else {
      held.readable = db.error().empty();
    }
  }
  read_.emplace(table, held);
  return held;
}

TableHeld heldIn(const TableState& state, const std::string& table) {
  if (!state.present) return {false, nullptr, true};
  if (state.image && !state.rows) return state.image->held(table);
  return {true, state.rows, state.readable};
}

bool sameHeld(const TableHeld& a, const TableHeld& b) {
  if (!a.file || !b.file) return a.file == b.file;
  if (a.rows && b.rows) return a.rows == b.rows || *a.rows == *b.rows;
  return !a.rows && !b.rows && a.readable && b.readable;
}

OwnChangesMark::OwnChangesMark(const std::filesystem::path& file, std::string table)
    : name_(folderName(file)), table_(std::move(table)) {
  registry().readings[name_].push_back(this);
}

OwnChangesMark::~OwnChangesMark() {
  auto& readings = registry().readings;
  const auto it = readings.find(name_);
  if (it == readings.end()) return;
  std::vector<OwnChangesMark*>& here = it->second;
  here.erase(std::find(here.begin(), here.end(), this));
  if (here.empty()) readings.erase(it);
}

void OwnChangesMark::start(const std::optional<FileStamp>& stamp, TableHeld held) {
  if (started_) return;
  started_ = true;
  state_.present = held.file;
  state_.stamp = stamp;
  state_.rows = std::move(held.rows);
  state_.readable = held.readable;
  for (const auto& [before, after] : waiting_) fold(before, after);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

void OwnChangesMark::restart(TableState state) {
  started_ = true;
  state_ = std::move(state);
  waiting_.clear();
  waiting_.shrink_to_fit();
}

void OwnChangesMark::fold(const TableState& before, const TableState& after) {
  // A stamp tells first: the records are compared only when it does not.
  const bool overStanding = (before.stamp && state_.stamp && *before.stamp == *state_.stamp) ||
                            sameHeld(heldIn(before, table_), heldIn(state_, table_));
  if (overStanding) state_ = after;
}

std::shared_ptr<OwnChangesMark> markOwnChanges(const std::filesystem::path& file, const std::string& table) {
  return std::make_shared<OwnChangesMark>(file, table);
}

void noteOwnChange(const std::filesystem::path& file, TableState before, TableState after) {
  Registry& r = registry();
  const std::string name = folderName(file);
  ++r.noted[name];
  const auto it = r.readings.find(name);
  if (it == r.readings.end()) return;
  for (OwnChangesMark* m : it->second) {
    if (m->started_)
      m->fold(before, after);
    else
      m->waiting_.emplace_back(before, after);
  }
}

std::uint64_t ownChangesNoted(const std::filesystem::path& file) {
  const auto it = registry().noted.find(folderName(file));
  return it == registry().noted.end() ? 0 : it->second;
}

std::size_t ownStatesKept(const std::filesystem::path& file) {
  const auto it = registry().readings.find(folderName(file));
  if (it == registry().readings.end()) return 0;
  std::size_t kept = 0;
  for (const OwnChangesMark* m : it->second) kept += 1 + 2 * m->waiting_.size();
  return kept;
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

void StoreUnderWay::committed(sqlite3* db, std::string_view schema, std::optional<TableState>* left) {
  for (Table& t : tables_) {
    if (!t.written) continue;
    TableState after;
    after.rows = t.left;
    after.readable = t.left != nullptr;
    // The commit raised the file's change counter by one: a stamp further on holds another
    // program's commit since, and is none of this store's. Taken within the tick of the commit,
    // the stamp is most often none at all (see stampOf): what the store left is then told by its
    // records, and the next reading reads the file.
    after.stamp = stampThrough(db, t.schema, t.file);
    if (!after.stamp || !t.before.stamp || after.stamp->file != t.before.stamp->file ||
        after.stamp->changeCounter != t.before.stamp->changeCounter + 1)
      after.stamp.reset();
    if (after.stamp)
      TableCache::ofProcess().keep(t.file, t.table, *after.stamp, after.rows);
    else
      TableCache::ofProcess().forget(t.file, t.table);
    if (left && t.schema == schema) *left = after;
    noteOwnChange(t.file, std::move(t.before), std::move(after));
  }
  tables_.clear();
}

}  // namespace kv
