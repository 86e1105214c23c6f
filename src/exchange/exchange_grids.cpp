/*
 * Fills the run's grids from the timetable files and finds the records that a commit needs. load
 * walks a file in record order, checks each code before it is used as an index, and stores it by
 * shift or by whole day according to the mode.
 */
#include "exchange/exchange_grids.h"

#include <string>

namespace kv {

namespace {

// The range is tested after rounding, since the rounded code becomes an index of hartainstructori.
int checkedCode(double value, const char* file, long record, int field) {
  const long long code = roundHalfEven(value);
  if (code < 0 || code > kExchangeCodes)
    throw RecordsError(std::string(file) + " record " + std::to_string(record) + " field " + std::to_string(field) +
                       " holds " + fieldNumberText(value) + ", not a cell code 0.." + std::to_string(kExchangeCodes));
  return static_cast<int>(code);
}

}  // namespace

void ExchangeGrids::load(WorkingFiles& wf, const ExchangeGeometry& g, Shift which, GridMode mode) {
  const WorkingFile f = which == Shift::Morning ? WorkingFile::V : WorkingFile::W;
  const tipcelule& rec = which == Shift::Morning ? wf.recv : wf.recw;
  const char* name = workingFileInfo(f).name;
  const int rows = g.rowsOf(which);
  const int classes = which == Shift::Morning ? g.sizes.morningClasses : g.sizes.otherClasses;
  // Each record holds 20 classes, so 45 classes take 3 records per position.
  const int nb = classes > 60 ? 4 : classes > 40 ? 3 : classes > 20 ? 2 : 1;
  const long total = static_cast<long>(rows) * g.days() * nb;
  long r = 0;
  int day = 1, hour = 0;
  for (;;) {
    if (++hour > rows) {
      hour = 1;
      ++day;
    }
    // This step reaches the first block of a position and the inner loop the others: with nb = 3,
    // position 2 starts at record 4. The test comes before any read, so the day counted past the
    // week is never used.
    if (++r > total) return;
    for (int b = 0; b < nb; ++b) {
      if (b > 0) ++r;
      wf.get(f, r);
      for (int field = 1; field <= kCellsPerRecord; ++field) {
        const int cls = b * kCellsPerRecord + field;
        const int code = checkedCode(rec.number(field), name, r, field);
        if (mode == GridMode::Shift) {
          grilaclase(day, hour, cls) = static_cast<Integer>(code);
          hartainstructori((day - 1) * rows + hour, code) = static_cast<Integer>(cls);
        } else if (which == Shift::Morning) {
          grilaclasezi(day, hour, cls) = static_cast<Integer>(code);
        } else {
          // With 7 morning hours, an extended afternoon and 30 morning classes, hour 1 of class 2
          // goes to row 7, class 32.
          grilaclasezi(day, g.morningHours() - g.extendedAfternoon() + hour, cls + g.sizes.morningClasses) =
              static_cast<Integer>(code);
        }
      }
    }
  }
}

long hoursRecord(const ExchangeGeometry& g, int instructor, int cls) {
  const HoursShape shape{g.instructors(), g.hoursFileClasses()};
  return shape.locate(instructor, cls).record;
}

long hoursRecordCount(const ExchangeGeometry& g) {
  return HoursShape{g.instructors(), g.hoursFileClasses()}.recordCount();
}

long shiftRecord(const ExchangeGeometry& g, int position, int cls) {
  return g.sizes.grid(g.shift).atPosition(position, cls).record;
}

}  // namespace kv
