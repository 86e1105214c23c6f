#pragma once
// The kinds of record-cell procedures: they move one value between one cell of a timetable or
// hours record (20 cells of 4) and a number or a matrix cell. They touch no file: the caller reads
// the record before and writes it back after. Each kind has its own index range, and an index
// outside it is ignored without a message.

#include <string_view>

#include "data/school_data.h"
#include "platform/bounded_array.h"
#include "records/record_types.h"

namespace kv {

// Hours not yet placed, by instructor (row) and class of one shift (column 1..80). Sized for
// every instructor the school data can hold.
using UnplacedMatrix = Array2<Integer>;
inline constexpr int kUnplacedLastRow = capacity::instructors + 1;
inline constexpr int kUnplacedLastColumn = capacity::classes + 1;
UnplacedMatrix makeUnplacedMatrix(const char* name);

// Index ranges of the kinds.
inline constexpr int kCellsPerRecord = 20;
inline constexpr int kLastLoaderColumn = 80;
inline constexpr int kLastWriterColumn = 120;
inline constexpr int kLastSaveColumn = 80;

// Field reader: `result` receives the number of cell `field` (1..20); any other field number
// leaves `result` as it was.
void readCellField(const tipcelule& rec, int field, double& result);

// Matrix loader: cell ((column - 1) mod 20) + 1 goes, rounded to a whole number (a half to the even
// neighbour), into matrix(row, column) for the class columns 1..80; other columns store nothing.
void loadCellIntoMatrix(const tipcelule& rec, UnplacedMatrix& matrix, int row, int column);

// Field writer: cell ((column - 1) mod 20) + 1 receives the text (or the decimal text of the
// number) at its left, blanks after it, cut to 4, for the columns 1..lastColumn; other columns
// change nothing.
void writeCellField(tipcelule& rec, int column, std::string_view text, int lastColumn = kLastWriterColumn);
void writeCellField(tipcelule& rec, int column, double value, int lastColumn = kLastWriterColumn);

// The cell of a column within its block of 20 (1..20).
constexpr int cellOfColumn(int column) { return (column - 1) % kCellsPerRecord + 1; }

}  // namespace kv
