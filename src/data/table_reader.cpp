#include "data/table_reader.h"

#include <system_error>

#include "data/field_number.h"
#include "platform/table_cache.h"

namespace kv {

namespace {
constexpr int kShownRefusals = 30;
const std::string kEmptyText;

// Why the database failed, in words, with the engine's own message after it; a lock in the words
// every window uses for it.
std::string describe(const Database& db) {
  const std::string p = db.problem();
  return db.locked() || p.find(db.error()) != std::string::npos ? p : p + " (" + db.error() + ")";
}
}  // namespace

TableReader::~TableReader() {
  if (suppressed_ > 0)
    result_.refuse(where() + ": " + std::to_string(suppressed_) + " further values refused as well.");
}

bool TableReader::open(const std::filesystem::path& folder, const std::vector<std::string>& fields) {
  file_ = table_.path(folder);
  // What stands at the name is noted before the records are read: a file put there meanwhile
  // shows as another than the one noted, never the other way round.
  TableRead read = tableBeforeReading(file_, table_.table);
  std::shared_ptr<const TableRows> rows = TableCache::ofProcess().rows(
      file_, table_.table, [&] { return readFile(); }, &read.stamp);
  if (!rows) return false;
  read.rows = rows;
  readingDone(read);
  result_.tablesRead.push_back(std::move(read));
  rows_ = std::move(rows);
  fields_ = fields;
  columns_.clear();
  bool complete = true;
  for (const std::string& f : fields) {
    int c = rows_->fieldIndex(f);
    if (c < 0) {
      result_.refuse(where() + ": the field \"" + f + "\" is missing.");
      complete = false;
    }
    columns_.push_back(c);
  }
  return complete;
}

std::optional<TableRows> TableReader::readFile() {
  // A name that cannot be looked at is not a missing file; a missing one is told by the opening,
  // as every table's is.
  if (std::error_code ec; !std::filesystem::exists(file_, ec) && ec) {
    result_.refuse("The file " + file_.string() + " cannot be looked at: " + ec.message() + ".");
    return std::nullopt;
  }
  if (!db_.open(file_, false)) {
    result_.refuse(table_.fileName() + ": " + describe(db_) + ".");
    return std::nullopt;
  }
  if (!db_.hasTable(table_.table)) {
    // A file that cannot be read is told as such, not as a file without the table.
    if (!db_.error().empty())
      result_.refuse(table_.fileName() + ": " + describe(db_) + ".");
    else
      result_.refuse(where() + ": the table is missing from the file.");
    return std::nullopt;
  }
  std::optional<TableRows> rows = db_.read(table_.table);
  if (!rows) result_.refuse(where() + ": the table cannot be read: " + describe(db_) + ".");
  return rows;
}

Database& TableReader::database() {
  // Opened anew to be changed: the records may have come through another name of the file.
  if (!toChange_) {
    toChange_ = true;
    db_.openToChange(file_);
  }
  return db_;
}

const std::string& TableReader::text(std::size_t r, std::size_t f) const {
  if (r < 1 || r > rows_->count() || f >= columns_.size() || columns_[f] < 0) return kEmptyText;
  return rows_->rows[r - 1][static_cast<std::size_t>(columns_[f])];
}

std::string TableReader::where(std::size_t r, std::string_view field) const {
  std::string s = table_.place();
  if (r > 0) s += ", record " + std::to_string(r);
  if (!field.empty()) s += ", field \"" + std::string(field) + "\"";
  return s;
}

void TableReader::refuse(std::string message) {
  if (refusals_++ < kShownRefusals)
    result_.refuse(std::move(message));
  else
    ++suppressed_;
}

std::size_t TableReader::capRecords(std::size_t capacity, std::string_view what) {
  std::size_t n = count();
  if (n <= capacity) return n;
  result_.refuse(where() + ": " + std::to_string(n) + " records, at most " + std::to_string(capacity) + " " +
                 std::string(what) + "; records " + std::to_string(capacity + 1) + " to " + std::to_string(n) +
                 " are not loaded.");
  return capacity;
}

std::size_t TableReader::requireRecords(std::size_t needed, std::string_view because) {
  std::size_t n = count();
  if (n >= needed) return needed;
  result_.refuse(where() + ": " + std::to_string(n) + " records, but " + std::string(because) + " is " +
                 std::to_string(needed) + "; record" + (needed - n > 1 ? "s " : " ") + std::to_string(n + 1) +
                 (needed - n > 1 ? " to " + std::to_string(needed) : std::string()) + " missing.");
  return n;
}

std::optional<Integer> TableReader::wholeField(std::size_t r, std::size_t f, int lo, int hi,
                                               std::string_view consequence) {
  const std::string& t = text(r, f);
  double v = valoarecamp(t);
  if (wholeInRange(v, lo, hi)) return static_cast<Integer>(v);
  refuse(where(r, fieldName(f)) + ": the value \"" + t + "\" is not a whole number from " + std::to_string(lo) +
         " to " + std::to_string(hi) + std::string(consequence) + ".");
  return std::nullopt;
}

std::optional<double> TableReader::numberField(std::size_t r, std::size_t f, int lo, int hi,
                                               std::string_view consequence) {
  const std::string& t = text(r, f);
  double v = numericValue(t);
  if (wholeInRange(nearestWhole(v), lo, hi)) return v;
  refuse(where(r, fieldName(f)) + ": the value \"" + t + "\" lies outside " + std::to_string(lo) + " to " +
         std::to_string(hi) + std::string(consequence) + ".");
  return std::nullopt;
}

}  // namespace kv
