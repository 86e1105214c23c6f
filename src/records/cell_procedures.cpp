/*
 * Moves one value between a cell of a 20-cell record and a number or a matrix cell. Each move
 * checks its field or column before touching either side, and the column-based ones find their
 * cell through cellOfColumn.
 */
#include "records/cell_procedures.h"

namespace kv {

UnplacedMatrix makeUnplacedMatrix(const char* name) {
  return UnplacedMatrix(name, {{{0, kUnplacedLastRow}, {0, kUnplacedLastColumn}}}, Integer{0});
}

void readCellField(const tipcelule& rec, int field, double& result) {
  if (field < 1 || field > kCellsPerRecord) return;
  result = rec.number(field);
}

void loadCellIntoMatrix(const tipcelule& rec, UnplacedMatrix& matrix, int row, int column) {
  if (column < 1 || column > kLastLoaderColumn) return;
  // Column 47 takes cell (47 - 1) % 20 + 1 = 7, so the caller must have read the record of columns
  // 41 to 60.
  matrix(row, column) = static_cast<Integer>(roundHalfEven(rec.number(cellOfColumn(column))));
}

void writeCellField(tipcelule& rec, int column, std::string_view text, int lastColumn) {
  if (column < 1 || column > lastColumn) return;
  rec.setText(cellOfColumn(column), text);
}

void writeCellField(tipcelule& rec, int column, double value, int lastColumn) {
  if (column < 1 || column > lastColumn) return;
  rec.setNumber(cellOfColumn(column), value);
}

}  // namespace kv
