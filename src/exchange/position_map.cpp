/*
 * Keeps the in-memory grid of who teaches what at each position of the week and writes single
 * cells back to the working files. markCouplingsAndOptionals clears the grid, so it has to run
 * before loadFromL, which lays the classes of L.txt over the marks. The apply methods then record
 * an accepted exchange in memory only, while writeLCell and writeShiftCell change only the files,
 * so keeping both in step takes a call to each. Codes read from the tables and from L.txt are
 * range-checked before they index the grid.
 */
#include "exchange/position_map.h"

#include <algorithm>
#include <string>

namespace kv {

namespace {

[[noreturn]] void badValue(const std::string& where, long long value, int last) {
  throw RecordsError(where + " holds " + std::to_string(value) + ", outside 0.." + std::to_string(last));
}

int checkedCode(double value, const char* file, long record, int field) {
  const long long code = roundHalfEven(value);
  if (code < 0 || code > kExchangeCodes)
    badValue(std::string(file) + " record " + std::to_string(record) + " field " + std::to_string(field), code,
             kExchangeCodes);
  return static_cast<int>(code);
}

struct Lesson {
  const char* table;
  int record;
  int day;
  int code;
};

// Marks one hour of a lesson for the instructors given; an hour before the week is left out.
template <class Instructors>
void markHour(PositionMap& map, const ExchangeGeometry& g, const Lesson& l, long long hour, Instructors&& instructors) {
  if (hour == 0) return;
  // Rows run on from day to day: with 14 rows a day, day 2 hour 3 gives (2 - 1) * 14 + 3 = 17,
  // while day 0 hour 3 gives -11 and is dropped.
  const long long p = static_cast<long long>(l.day - 1) * g.wholeDayRows() + hour;
  if (p < 1) return;
  if (p > g.wholeDayPositions()) return;  // past the week: no position holds it
  // Instructor 0 passes the check and lands in column 0, which the clearing loop leaves alone
  // because it starts at code 1.
  for (long long instructor : instructors) {
    if (instructor < 0 || instructor > kExchangeCodes)
      badValue(std::string(l.table) + " record " + std::to_string(l.record) + " (an instructor)", instructor,
               kExchangeCodes);
    map.grilazi(static_cast<int>(p), static_cast<int>(instructor)) = static_cast<Integer>(l.code);
  }
}

Integer asCode(const Variant& v) {
  // A code outside 0..32767 becomes 0, which isBusy reads as free.
  const long long c = v.toWhole();
  return static_cast<Integer>(c < 0 || c > 32767 ? 0 : c);
}

}  // namespace

void PositionMap::markCouplingsAndOptionals(const SchoolData& data, const ExchangeGeometry& g) {
  const int positions = g.days() * (g.sizes.morningHours + g.sizes.afternoonHours);
  for (int p = 1; p <= positions && p <= kExchangePositions; ++p)
    for (int i = 1; i <= g.instructors(); ++i) grilazi(p, i) = 0;

  const int couplings = static_cast<int>(data.nrcuplaje.toWhole());
  for (int k = 1; k <= couplings && k <= capacity::couplings; ++k) {
    const Lesson l{"Tabel cuplaje", k, static_cast<int>(data.cuplajzi(k).toWhole()), asCode(data.cuplajcod(k))};
    const long long pair[] = {data.cuplajinstr1(k).toWhole(), data.cuplajinstr2(k).toWhole()};
    markHour(*this, g, l, data.cuplajora1(k).toWhole(), pair);
    markHour(*this, g, l, data.cuplajora2(k).toWhole(), pair);
  }
  const int optionals = static_cast<int>(data.nroptionale.toWhole());
  for (int k = 1; k <= optionals && k <= capacity::optionals; ++k) {
    const Lesson l{"Tabel optionale", k, static_cast<int>(data.optionalzi(k).toWhole()), asCode(data.optionalcod(k))};
    long long seven[7];
    for (int j = 1; j <= 7; ++j) seven[j - 1] = data.optionalinstr(j)(k).toWhole();
    markHour(*this, g, l, data.optionalora1(k).toWhole(), seven);
    markHour(*this, g, l, data.optionalora2(k).toWhole(), seven);
  }
}

void PositionMap::loadFromL(WorkingFiles& wf, const ExchangeGeometry& g, int lastClass) {
  const int hd = g.wholeDayRows();
  const int c = g.sizes.classes;
  const int nb = blocksForColumns(c);
  const long total = static_cast<long>(hd) * g.days() * nb;
  long r = 0;
  int day = 1, row = 0;
  for (;;) {
    if (++row > hd) {
      row = 1;
      ++day;
    }
    // The record count ends the load, not the day, so r has to advance by nb for each row.
    if (++r > total) return;
    const int p = (day - 1) * hd + row;
    wf.get(WorkingFile::L, r);
    for (int field = 1; field <= kCellsPerRecord; ++field)
      grilazi(p, checkedCode(wf.recl.number(field), "L.txt", r, field)) = static_cast<Integer>(field);
    // Each further block is read even when lastClass ends before it, so that r keeps to the file's
    // record order. With 20 cells a record, 45 classes and lastClass 30, the third record is read
    // but yields no cell.
    for (int start = kCellsPerRecord; c > start; start += kCellsPerRecord) {
      wf.get(WorkingFile::L, ++r);
      const int last = std::min(start + kCellsPerRecord, lastClass);
      for (int cls = start + 1; cls <= last; ++cls) {
        const int field = cls - start;
        grilazi(p, checkedCode(wf.recl.number(field), "L.txt", r, field)) = static_cast<Integer>(cls);
      }
    }
  }
}

// For A = 3, B = 7, target 10 and pz 22, instructor 7 gets the class at 10, 3 gets it at 22, and 7
// becomes free at 22. Class and positions are converted first because the grid uses whole-day
// numbering only.
void PositionMap::applyFirstLevel(const ExchangeGeometry& g, int cls, int a, int target, int b, int pz,
                                  bool clearTarget) {
  const Integer k = static_cast<Integer>(g.wholeDayClass(cls));
  const int qTarget = g.wholeDayPosition(target), qPz = g.wholeDayPosition(pz);
  grilazi(qTarget, b) = k;
  grilazi(qPz, a) = k;
  grilazi(qPz, b) = 0;
  if (clearTarget) grilazi(qTarget, a) = 0;
}

void PositionMap::applySecondLevel(const ExchangeGeometry& g, int cls, int a, int b, int c, int pz1, int pz2,
                                   int target, bool clearTarget) {
  const Integer k = static_cast<Integer>(g.wholeDayClass(cls));
  const int qTarget = g.wholeDayPosition(target), q1 = g.wholeDayPosition(pz1), q2 = g.wholeDayPosition(pz2);
  grilazi(qTarget, c) = k;
  grilazi(q2, b) = k;
  grilazi(q1, a) = k;
  grilazi(q1, b) = 0;
  grilazi(q2, c) = 0;
  if (clearTarget) grilazi(qTarget, a) = 0;
}

void writeLCell(WorkingFiles& wf, const ExchangeGeometry& g, int day, int row, int wholeDayClass, int code) {
  const CellPlace place = g.sizes.grid(WorkingFile::L).locate(day, row, wholeDayClass);
  // The record is loaded first so that the put leaves its other cells as they were.
  wf.get(WorkingFile::L, place.record);
  wf.scrierel(wholeDayClass, static_cast<double>(code));
  wf.put(WorkingFile::L, place.record);
}

void writeShiftCell(WorkingFiles& wf, const ExchangeGeometry& g, int position, int cls, int code) {
  // The same shift test picks the file here and the write routine below; the two have to agree.
  const WorkingFile f = g.shift == Shift::Morning ? WorkingFile::V : WorkingFile::W;
  const long record = shiftRecord(g, position, cls);
  wf.get(f, record);
  if (g.shift == Shift::Morning)
    wf.scrierev(cls, static_cast<double>(code));
  else
    wf.scrierew(cls, static_cast<double>(code));
  wf.put(f, record);
}

}  // namespace kv
