#pragma once
// Reading and changing the saved timetable: the grid files L.txt (whole day, all classes), V.txt
// (morning) and W.txt (afternoon), and the hours files X.txt and Y.txt (hours not yet placed of
// the morning and afternoon classes).

#include <string_view>

#include "platform/bounded_array.h"
#include "records/general_files.h"
#include "records/grid_layout.h"
#include "records/working_files.h"

namespace kv {

// A class timetable in memory: the cell code of (day 1..6, whole-day hour row 0..15, class 0..83).
using TimetableMatrix = Array3<Integer>;
TimetableMatrix makeTimetableMatrix(const char* name = "matricelucru");

// Reads records 1 .. shape.recordCount() of a grid file in order into the file's buffer and calls
// cell(day, row of the file, column, value) for every cell of a column 1..shape.columns.
template <class Fn>
void forEachGridCell(WorkingFiles& wf, WorkingFile f, const GridShape& shape, Fn&& cell) {
  const int nb = shape.blocks();
  const tipcelule& rec = f == WorkingFile::L ? wf.recl : f == WorkingFile::V ? wf.recv : wf.recw;
  long r = 0;
  for (int day = 1; day <= shape.days; ++day)
    for (int row = 1; row <= shape.rowsPerDay; ++row)
      for (int b = 0; b < nb; ++b) {
        wf.get(f, ++r);
        for (int field = 1; field <= kCellsPerRecord; ++field) {
          const int column = b * kCellsPerRecord + field;
          if (column > shape.columns) break;
          cell(day, row, column, rec.number(field));
        }
      }
}

// The saved timetable of the whole day from L.txt, in whole-day rows and classes.
void readWholeDay(WorkingFiles& wf, const SavedSizes& sizes, TimetableMatrix& into);
// The timetable of one shift from V.txt or W.txt, placed at its whole-day rows and classes.
void readShift(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, TimetableMatrix& into);

// Changes one cell of a shift's timetable, given by its position (1 .. days * rows of the shift
// file) and its column in the shift: the record of the shift file and the record of the same cell
// in L.txt are each read, changed and written back. An extension hour that L.txt has no row for
// (an extended morning without afternoon hours, an extended afternoon without morning hours) is
// left out of L.txt rather than written into another row. Throws WorkingFileError.
void updateTimetableCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int position, int column,
                         std::string_view codeText);
void updateTimetableCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int position, int column, double code);

// The hours of an instructor in a class of a shift that are not placed: reads the record into
// recx or recy and returns the cell.
double readHoursCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor, int column);

struct HoursLowering {
  int before = 0;        // the count the file held
  bool written = false;  // false when the count was 0 and zeros are kept
};
// Places one hour: reads the record, loads the cell into tabelneprogramari(instructor, column) so
// the count used is the file's, and writes the count less one back. With keepZero a cell that
// already holds 0 is left alone and nothing is written.
HoursLowering lowerHoursCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor, int column,
                             bool keepZero);

// Loads X.txt (morning) or Y.txt (afternoon) whole into tabelneprogramari, rows 1 .. instructors.
void loadShiftMatrix(WorkingFiles& wf, const SavedSizes& sizes, Shift shift);
// Loads the row of one instructor into the given matrix (the resolution's neprinstructor).
void loadInstructorRow(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor,
                       UnplacedMatrix& neprinstructor);

}  // namespace kv
