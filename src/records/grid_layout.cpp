/*
 * Turns a row and a column into a record number and field.
 */
#include "records/grid_layout.h"

#include "records/cell_procedures.h"

namespace kv {

int blocksForColumns(int columns) {
  if (columns <= kCellsPerRecord) return 1;
  int n = (columns + kCellsPerRecord - 1) / kCellsPerRecord;
  return n > 8 ? 8 : n;
}

CellPlace GridShape::atPosition(int position, int column) const {
  const int block = (column - 1) / kCellsPerRecord;
  // 45 columns make 3 blocks, so position 2, column 21 gives record 3 + 1 + 1 = 5.
  return {static_cast<long>(position - 1) * blocks() + block + 1, cellOfColumn(column)};
}

CellPlace HoursShape::locate(int instructor, int column) const {
  // A column above 160 would land in the next instructor's records.
  const int block = (column - 1) / kCellsPerRecord;
  return {static_cast<long>(instructor - 1) * blocks() + block + 1, cellOfColumn(column)};
}

}  // namespace kv
