#pragma once
// Where a cell lies in the timetable and hours files: a row of C classes is stored as blocks of
// 20 classes, one record each, rows one after another with nothing between them.

namespace kv {

enum class Shift { Morning, Afternoon };

// Records of a row of `columns` classes: 1 up to 20 (no class included), one more for each
// further 20, at most 8 (160 classes, the most a reader accepts).
int blocksForColumns(int columns);

struct CellPlace {
  long record = 0;  // from 1
  int field = 0;    // 1..20
  bool operator==(const CellPlace&) const = default;
};

// A timetable file: one row per day and hour row of the file, one column per class of the file.
struct GridShape {
  int days = 0;
  int rowsPerDay = 0;
  int columns = 0;

  int blocks() const { return blocksForColumns(columns); }
  long recordCount() const { return static_cast<long>(days) * rowsPerDay * blocks(); }
  // The position of a row, counted from 1: (day - 1) * rows a day + row.
  int position(int day, int row) const { return (day - 1) * rowsPerDay + row; }
  // The cell of a day, an hour row of the file and a column.
  CellPlace locate(int day, int row, int column) const { return atPosition(position(day, row), column); }
  // The cell of a position (1..days * rows) and a column.
  CellPlace atPosition(int position, int column) const;
};

// An hours file: one row per instructor, one column per class of the file.
struct HoursShape {
  int instructors = 0;
  int columns = 0;

  int blocks() const { return blocksForColumns(columns); }
  long recordCount() const { return static_cast<long>(instructors) * blocks(); }
  CellPlace locate(int instructor, int column) const;
};

}  // namespace kv
