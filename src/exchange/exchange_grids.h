#pragma once
// The in-memory copy of a shift's class timetable that an exchange run works on: the class grid
// (day, hour, class -> code), the instructor map (shift position, code -> class) and the grid of
// both shifts together (day, whole-day row, whole-day class -> code).

#include "exchange/exchange_geometry.h"
#include "platform/bounded_array.h"
#include "records/working_files.h"

namespace kv {

enum class GridMode { Shift, WholeDay };

struct ExchangeGrids {
  Array3<Integer> grilaclase{"grilaclase", {{{0, 6}, {0, kExchangeHours}, {0, kExchangeClasses}}}, 0};
  Array2<Integer> hartainstructori{"hartainstructori", {{{0, kExchangePositions}, {0, kExchangeCodes}}}, 0};
  Array3<Integer> grilaclasezi{"grilaclasezi", {{{0, 6}, {0, kExchangeHours}, {0, kExchangeClasses}}}, 0};

  // Reads V.txt (morning) or W.txt (afternoon) whole. Mode Shift fills grilaclase and
  // hartainstructori (code 0 included) for the run's own shift; mode WholeDay puts the cells into
  // grilaclasezi at their whole-day rows and classes. Every cell of every block read is taken,
  // those beyond the class count too. A code outside 0..501 throws RecordsError naming the file,
  // the record and the field.
  void load(WorkingFiles& wf, const ExchangeGeometry& g, Shift which, GridMode mode);
  // The other shift's file in mode WholeDay: the classes a group limit also counts at the rows
  // both shifts teach at. A run writes only its own shift, so they stand until read again.
  void loadOtherShift(WorkingFiles& wf, const ExchangeGeometry& g) {
    load(wf, g, g.shift == Shift::Morning ? Shift::Afternoon : Shift::Morning, GridMode::WholeDay);
  }

  // Code of a class of the shift at a shift position.
  Integer classCell(const ExchangeGeometry& g, int position, int cls) const {
    const DayHour dh = g.dayHour(position);
    return grilaclase(dh.day, dh.hour, cls);
  }
};

// Calls `visit` with the code of every class of the other shift at the whole-day row of `hour`
// (an hour of the run's shift) on `day`, when that row is an hour of both shifts; at any other
// hour it does nothing. The other shift's cells come from grilaclasezi, which its file loaded in
// mode WholeDay fills; a run never changes them, since it writes only its own shift.
template <class Visit>
void forOtherShiftAtHour(const ExchangeGeometry& g, const ExchangeGrids& grids, int day, int hour, Visit&& visit) {
  if (!g.sharedHour(hour)) return;
  const int row = g.wholeDayRow(hour);
  const bool morning = g.shift == Shift::Morning;
  const int first = morning ? g.sizes.morningClasses + 1 : 1;
  const int last = morning ? g.sizes.morningClasses + g.sizes.otherClasses : g.sizes.morningClasses;
  for (int c = first; c <= last; ++c) visit(static_cast<int>(grids.grilaclasezi(day, row, c)));
}

// Records of the timetable and hours files that a commit reads and writes.
// X.txt / Y.txt record of (instructor, class of the shift), and the file's record count.
long hoursRecord(const ExchangeGeometry& g, int instructor, int cls);
long hoursRecordCount(const ExchangeGeometry& g);
// V.txt / W.txt record of (shift position, class of the shift).
long shiftRecord(const ExchangeGeometry& g, int position, int cls);

}  // namespace kv
