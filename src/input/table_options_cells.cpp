/*
 * Collects changes to the cells of the six options tables in memory and writes them together in
 * store(). A day's table is read at its first use; setText alters that copy and notes the cell,
 * and text reads the same copy, so it sees changes not yet stored. Failures gather in `message_`,
 * and a single one makes store() refuse the whole batch.
 */
#include "input/table_options_cells.h"

#include <stdexcept>
#include <system_error>

#include "data/input_tables.h"

namespace kv {

void checkOptionsCell(int day, int row, int column) {
  if (day < 1 || day > 6 || row < 0 || row >= kOptionsGridRows || column < 0 || column >= kOptionsGridColumns)
    throw std::out_of_range("options cell outside the grids: day " + std::to_string(day) + ", row " +
                            std::to_string(row) + ", column " + std::to_string(column));
}

namespace {

std::string columnField(int column) { return column == 0 ? std::string(fld::hourCode) : fld::classColumn(column); }

}  // namespace

// Both strings are wrapped in line breaks so that only whole lines match: a reason ending in "row
// 1" is not taken as told because one ending in "row 12" is there.
void TableOptionsCells::fail(std::string text) {
  // Every cell of a missing field or record fails alike: each reason is told once.
  if (("\n" + message_ + "\n").find("\n" + text + "\n") != std::string::npos) return;
  if (!message_.empty()) message_ += "\n";
  message_ += text;
}

TableOptionsCells::Day& TableOptionsCells::day(int d) {
  Day& day = days_[d - 1];
  if (day.read) return day;
  // Marked as read before the attempt, so a day that fails is not opened again for each cell. `ok`
  // is set last, once rows and field positions are both in place.
  day.read = true;
  const InputTable& t = optionsTable(d);
  const std::filesystem::path file = t.path(folder_);
  // A file that is merely absent leaves `ec` clear and goes on to open(); only an error in the
  // lookup itself stops here.
  if (std::error_code ec; !std::filesystem::exists(file, ec) && ec) {
    fail("The file " + file.string() + " cannot be looked at: " + ec.message());
    return day;
  }
  Database db;
  if (!db.open(file)) {
    fail(t.place() + ": " + db.problem());
    return day;
  }
  auto rows = db.read(t.table);
  if (!rows) {
    fail(t.place() + ": the table cannot be read: " + db.problem());
    return day;
  }
  day.rows = std::move(*rows);
  // Field positions are looked up once per day. A negative one marks a column the table lacks,
  // which setText and text test before they index a row.
  for (int c = 0; c < kOptionsGridColumns; ++c) day.fieldOf[c] = day.rows.fieldIndex(columnField(c));
  day.ok = true;
  return day;
}

void TableOptionsCells::setText(int d, int row, int column, const std::string& text) {
  checkOptionsCell(d, row, column);
  Day& dd = day(d);
  if (!dd.ok) return;
  const InputTable& t = optionsTable(d);
  if (static_cast<std::size_t>(row) >= dd.rows.count()) {
    fail(t.place() + ": no record " + std::to_string(row + 1) + " for hour row " + std::to_string(row + 1));
    return;
  }
  const int f = dd.fieldOf[column];
  if (f < 0) {
    fail(t.place() + ": no field \"" + columnField(column) + "\"");
    return;
  }
  // A cell that already holds the text is not stored again: a step that changes nothing writes nothing.
  std::string& cell = dd.rows.rows[row][f];
  if (cell == text) return;
  cell = text;
  // Only the position is noted. store() takes the text from the copy, so a cell set twice is
  // written once, with its last text.
  dd.changed.insert({row, column});
}

std::string TableOptionsCells::text(int d, int row, int column) {
  checkOptionsCell(d, row, column);
  Day& dd = day(d);
  // A missing record or field gives an empty text without a message, whereas setText reports it.
  if (!dd.ok || static_cast<std::size_t>(row) >= dd.rows.count() || dd.fieldOf[column] < 0) return "";
  return dd.rows.rows[row][dd.fieldOf[column]];
}

bool TableOptionsCells::store() {
  std::vector<OptionsField> fields;
  for (int d = 1; d <= 6; ++d) {
    const Day& dd = days_[d - 1];
    for (const auto& [row, column] : dd.changed)
      fields.push_back({d, dd.rows.ids[row], columnField(column), dd.rows.rows[row][dd.fieldOf[column]]});
  }
  std::string why;
  // With a reason already in `message_`, storeOptionsFields is not called at all, so no part of
  // the batch is written.
  const bool ok = message_.empty() && storeOptionsFields(folder_, fields, why);
  if (!why.empty()) fail(why);
  if (ok) {
    for (Day& dd : days_) dd.changed.clear();
    return true;
  }
  // Refused: what the step wrote is dropped, and the days are read afresh if used again.
  days_ = {};
  return false;
}

}  // namespace kv
