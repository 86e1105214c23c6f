#include "input/table_options_cells.h"

#include <stdexcept>

#include "data/input_tables.h"

namespace kv {

void checkOptionsCell(int day, int row, int column) {
  if (day < 1 || day > 6 || row < 0 || row >= kOptionsGridRows || column < 0 || column >= kOptionsGridColumns)
    throw std::out_of_range("options cell outside the grids: day " + std::to_string(day) + ", row " +
                            std::to_string(row) + ", column " + std::to_string(column));
}

namespace {

std::string where(const InputTable& t) { return t.fileName() + ", table \"" + t.table + "\""; }

std::string columnField(int column) { return column == 0 ? std::string(fld::hourCode) : fld::classColumn(column); }

}  // namespace

void TableOptionsCells::fail(std::string text) {
  if (!message_.empty()) message_ += "\n";
  message_ += text;
}

TableOptionsCells::Day& TableOptionsCells::day(int d) {
  Day& day = days_[d - 1];
  if (day.read) return day;
  day.read = true;
  const InputTable& t = optionsTable(d);
  Database db;
  if (!std::filesystem::exists(t.path(folder_)) || !db.open(t.path(folder_))) {
    fail(where(t) + ": the file cannot be opened");
    return day;
  }
  auto rows = db.read(t.table);
  if (!rows) {
    fail(where(t) + ": the table cannot be read (" + db.error() + ")");
    return day;
  }
  day.rows = std::move(*rows);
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
    fail(where(t) + ": no record " + std::to_string(row + 1) + " for hour row " + std::to_string(row + 1));
    return;
  }
  const int f = dd.fieldOf[column];
  if (f < 0) {
    fail(where(t) + ": no field \"" + columnField(column) + "\"");
    return;
  }
  dd.rows.rows[row][f] = text;
  dd.changed.insert({row, column});
}

std::string TableOptionsCells::text(int d, int row, int column) {
  checkOptionsCell(d, row, column);
  Day& dd = day(d);
  if (!dd.ok || static_cast<std::size_t>(row) >= dd.rows.count() || dd.fieldOf[column] < 0) return "";
  return dd.rows.rows[row][dd.fieldOf[column]];
}

bool TableOptionsCells::store() {
  bool ok = message_.empty();
  for (int d = 1; d <= 6; ++d) {
    Day& dd = days_[d - 1];
    if (dd.changed.empty()) continue;
    const InputTable& t = optionsTable(d);
    Database db;
    bool stored = db.open(t.path(folder_)) && db.begin();
    for (auto it = dd.changed.begin(); stored && it != dd.changed.end(); ++it) {
      const auto [row, column] = *it;
      stored = db.setField(t.table, dd.rows.ids[row], columnField(column), dd.rows.rows[row][dd.fieldOf[column]]);
    }
    if (stored) stored = db.commit();
    if (!stored) {
      const std::string why = db.error();
      if (db.isOpen()) db.rollback();
      fail(where(t) + ": the changed cells could not be stored (" + why + ")");
      ok = false;
      continue;
    }
    dd.changed.clear();
  }
  return ok;
}

}  // namespace kv
