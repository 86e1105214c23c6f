/*
 * Reads and changes the saved timetable through the record buffers of WorkingFiles. A cell is
 * addressed by a shape taken from SavedSizes, which gives its record and field; the record is read
 * into the file's buffer, the cell is taken or changed there, and a change is written back as a
 * whole record. A change to a shift's grid is repeated in L.txt, so the two copies agree. Hours go
 * through the X.txt or Y.txt buffer into a matrix, one record at a time.
 */
#include "records/timetable_files.h"

#include <stdexcept>
#include <string>

namespace kv {

namespace {

WorkingFile gridFile(Shift s) { return s == Shift::Morning ? WorkingFile::V : WorkingFile::W; }
WorkingFile hoursFile(Shift s) { return s == Shift::Morning ? WorkingFile::X : WorkingFile::Y; }

// Both ends are allowed; a last of 0 refuses every value. Throws std::out_of_range.
void requireWithin(const char* what, int value, int last) {
  if (value < 1 || value > last)
    throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " outside 1.." + std::to_string(last));
}

// Text is a code as text or as a number, handed on unchanged to the matching write into the
// buffer.
template <class Text>
void updateCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int position, int column, Text value) {
  const GridShape shape = sizes.grid(shift);
  requireWithin("timetable position", position, shape.days * shape.rowsPerDay);
  requireWithin("class column", column, shape.columns);
  const WorkingFile f = gridFile(shift);
  const CellPlace place = shape.atPosition(position, column);
  // The whole record is written back below, so it must be read first: otherwise its other cells
  // would be overwritten with whatever the buffer held before.
  wf.get(f, place.record);
  if (shift == Shift::Morning)
    wf.scrierev(column, value);
  else
    wf.scrierew(column, value);
  wf.put(f, place.record);

  // The same cell in the whole-day file, unless that file has no row for this hour.
  const int day = (position - 1) / shape.rowsPerDay + 1;
  // With 7 rows a day, position 16 is day (16 - 1) / 7 + 1 = 3 and row 16 - 2 * 7 = 2.
  const int row = position - (day - 1) * shape.rowsPerDay;
  const int wholeRow = sizes.wholeDayRow(shift, row);
  // The shift file is already written here; only L.txt stays as it was.
  if (wholeRow < 1 || wholeRow > sizes.rowsPerDay) return;
  const int cls = sizes.wholeDayClass(shift, column);
  const CellPlace whole = sizes.grid(WorkingFile::L).locate(day, wholeRow, cls);
  wf.get(WorkingFile::L, whole.record);
  wf.scrierel(cls, value);
  wf.put(WorkingFile::L, whole.record);
}

// Relies on an instructor's records following one another. Whole records are loaded, so load is
// also called for columns past the last: with 20 cells a record and 45 columns it gets 1 to 60. At
// least one record is read, even for 0 columns, and kLastLoaderColumn ends the loop for wide
// shapes.
template <class Load>
void loadRow(WorkingFiles& wf, const HoursShape& shape, WorkingFile f, int instructor, Load load) {
  const long first = shape.locate(instructor, 1).record;
  const int columns = shape.columns;
  int loaded = 0;
  long r = first;
  do {
    wf.get(f, r++);
    // The cells must be taken before the next get replaces the buffer.
    for (int k = 1; k <= kCellsPerRecord; ++k) load(loaded + k);
    loaded += kCellsPerRecord;
  } while (columns > loaded && loaded < kLastLoaderColumn);
}

}  // namespace

TimetableMatrix makeTimetableMatrix(const char* name) {
  return TimetableMatrix(name, {{{1, capacity::days}, {0, capacity::hourRows}, {0, capacity::classes + 3}}}, 0);
}

// Cells outside the saved grid are not touched, so they keep what the matrix held before.
void readWholeDay(WorkingFiles& wf, const SavedSizes& sizes, TimetableMatrix& into) {
  forEachGridCell(wf, WorkingFile::L, sizes.grid(WorkingFile::L), [&](int day, int row, int column, double v) {
    into(day, row, column) = static_cast<Integer>(roundHalfEven(v));
  });
}

// Rows are not tested against L.txt as updateCell does, so wholeDayRow must give an index the
// matrix has.
void readShift(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, TimetableMatrix& into) {
  forEachGridCell(wf, gridFile(shift), sizes.grid(shift), [&](int day, int row, int column, double v) {
    into(day, sizes.wholeDayRow(shift, row), sizes.wholeDayClass(shift, column)) =
        static_cast<Integer>(roundHalfEven(v));
  });
}

void updateTimetableCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int position, int column,
                         std::string_view codeText) {
  updateCell(wf, sizes, shift, position, column, codeText);
}

void updateTimetableCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int position, int column,
                         double code) {
  updateCell(wf, sizes, shift, position, column, code);
}

double readHoursCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor, int column) {
  const HoursShape shape = sizes.hours(shift);
  requireWithin("instructor", instructor, shape.instructors);
  requireWithin("class column", column, shape.columns);
  const CellPlace place = shape.locate(instructor, column);
  wf.get(hoursFile(shift), place.record);
  // Taken straight from the buffer and not rounded; tabelneprogramari is left alone.
  return (shift == Shift::Morning ? wf.recx : wf.recy).number(place.field);
}

HoursLowering lowerHoursCell(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor, int column,
                             bool keepZero) {
  const HoursShape shape = sizes.hours(shift);
  requireWithin("instructor", instructor, shape.instructors);
  requireWithin("class column", column, shape.columns);
  const WorkingFile f = hoursFile(shift);
  const long record = shape.locate(instructor, column).record;
  wf.get(f, record);
  if (shift == Shift::Morning)
    wf.citirex(instructor, column);
  else
    wf.citirey(instructor, column);
  HoursLowering out;
  // Right only after the load above, which replaces a count left in the matrix by earlier work.
  out.before = wf.tabelneprogramari(instructor, column);
  // Without keepZero a count of 0 goes on and is written as -1; a count of 3 is written as 2, with
  // before staying 3.
  if (keepZero && out.before == 0) return out;
  if (shift == Shift::Morning)
    wf.scrierex(column, out.before - 1);
  else
    wf.scrierey(column, out.before - 1);
  wf.put(f, record);
  out.written = true;
  return out;
}

void loadShiftMatrix(WorkingFiles& wf, const SavedSizes& sizes, Shift shift) {
  const HoursShape shape = sizes.hours(shift);
  const WorkingFile f = hoursFile(shift);
  for (int i = 1; i <= shape.instructors; ++i)
    loadRow(wf, shape, f, i, [&](int d) {
      if (shift == Shift::Morning)
        wf.citirex(i, d);
      else
        wf.citirey(i, d);
    });
}

void loadInstructorRow(WorkingFiles& wf, const SavedSizes& sizes, Shift shift, int instructor,
                       UnplacedMatrix& neprinstructor) {
  const HoursShape shape = sizes.hours(shift);
  requireWithin("instructor", instructor, shape.instructors);
  // Same walk as loadShiftMatrix, but the cells go into the caller's matrix.
  loadRow(wf, shape, hoursFile(shift), instructor, [&](int d) {
    if (shift == Shift::Morning)
      wf.citirex2(instructor, d, neprinstructor);
    else
      wf.citirey2(instructor, d, neprinstructor);
  });
}

}  // namespace kv
