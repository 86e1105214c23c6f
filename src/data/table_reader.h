#pragma once
// Reading one input table for a loader: opening its file, finding the fields the loader reads,
// and refusing with messages that name the file, the table, the record and the field.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/input_tables.h"
#include "data/load_result.h"
#include "data/school_data.h"
#include "platform/database.h"

namespace kv {

class TableReader {
 public:
  TableReader(const InputTable& table, LoadResult& result) : table_(table), result_(result) {}
  ~TableReader();
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  // Opens the table's file in the folder and reads its records: from the file when it changed
  // since this process last read it, otherwise as they were read then. False, with the refusal
  // in the result, when the file, the table or one of the fields is missing.
  bool open(const std::filesystem::path& folder, const std::vector<std::string>& fields);

  std::size_t count() const { return rows_->count(); }
  // Text of field f (its position in the list given to open) of record r (from 1).
  const std::string& text(std::size_t r, std::size_t f) const;
  long long id(std::size_t r) const { return rows_->ids[r - 1]; }
  const std::string& fieldName(std::size_t f) const { return fields_[f]; }
  // The table's file, opened to be changed in place (given a name of its own first); when it
  // cannot be, it is not open and its error() tells why.
  Database& database();
  const InputTable& table() const { return table_; }

  // "inst.db, table "instructori"", with ", record r" and ", field "f"" when given.
  std::string where(std::size_t r = 0, std::string_view field = {}) const;
  // A refusal about one value or record; past a few dozen only counted, so one bad column
  // does not bury the planner in messages.
  void refuse(std::string message);
  // Refuses when the table holds more records than `capacity`; returns the records to read.
  std::size_t capRecords(std::size_t capacity, std::string_view what);
  // Refuses when the table holds fewer records than `needed` (a count given by `because`);
  // returns the records present of those needed.
  std::size_t requireRecords(std::size_t needed, std::string_view because);

  // The field number of field f of record r when it is a whole number in lo..hi; otherwise a
  // refusal (ending with `consequence`) and nothing.
  std::optional<Integer> wholeField(std::size_t r, std::size_t f, int lo, int hi, std::string_view consequence);
  // The unrounded numeric value of field f of record r when its whole form lies in lo..hi.
  std::optional<double> numberField(std::size_t r, std::size_t f, int lo, int hi, std::string_view consequence);

 private:
  // The records from the file itself; nothing, with the refusal in the result, when they
  // cannot be read.
  std::optional<TableRows> readFile();

  const InputTable& table_;
  LoadResult& result_;
  Database db_;
  bool toChange_ = false;  // db_ is open to be changed
  std::filesystem::path file_;
  std::shared_ptr<const TableRows> rows_ = std::make_shared<const TableRows>();
  std::vector<std::string> fields_;
  std::vector<int> columns_;
  int suppressed_ = 0;
  int refusals_ = 0;
};

// An Integer variable's bounds, for wholeField.
inline constexpr int integerMin = -32768;
inline constexpr int integerMax = 32767;

}  // namespace kv
