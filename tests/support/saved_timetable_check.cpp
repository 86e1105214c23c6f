/*
 * Reads a saved timetable back from its folder and examines it in two independent ways.
 * shiftFilesAgreeWithL compares each shift's file with the whole-day matrix cell by cell, and
 * savedMeasures walks every instructor's days in a position map filled from L.txt. Both start from
 * Saved, whose sizes give the bounds of the loops.
 */
#include "support/saved_timetable_check.h"

#include "data/program.h"
#include "exchange/exchange_geometry.h"
#include "exchange/position_map.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"

namespace kv::test {

namespace {

// `program` must be declared before `wf`, which is built on it. The folder is set before the first
// read, and the sizes are read before the matrix that needs them.
struct Saved {
  Program program;
  WorkingFiles wf{program};
  SavedSizes sizes;
  TimetableMatrix l = makeTimetableMatrix("L");
  explicit Saved(const std::filesystem::path& folder) {
    program.folder = folder;
    sizes = readSavedSizes(wf);
    readWholeDay(wf, sizes, l);
  }
};

class Report {
 public:
  void add(const std::string& kind, const std::string& what) {
    // Counting goes on past the limit, but only the first three of each kind are kept.
    if (++counts_[kind] <= 3) out_.push_back(kind + ": " + what);
  }
  std::vector<std::string> take() { return std::move(out_); }

 private:
  std::map<std::string, int> counts_;
  std::vector<std::string> out_;
};

std::string at(int d, int r) { return "day " + std::to_string(d) + " row " + std::to_string(r); }

}  // namespace

std::vector<std::string> shiftFilesAgreeWithL(const std::filesystem::path& folder) {
  Saved s(folder);
  Report report;
  const SavedSizes& z = s.sizes;
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    TimetableMatrix m = makeTimetableMatrix("shift");
    readShift(s.wf, z, shift, m);
    const GridShape g = z.grid(shift);
    for (int d = 1; d <= z.days; ++d)
      for (int h = 1; h <= g.rowsPerDay; ++h) {
        // An hour of the shift that falls outside the whole day has no row in `l` to compare with.
        const int row = z.wholeDayRow(shift, h);
        if (row < 1 || row > z.rowsPerDay) continue;
        for (int c = 1; c <= g.columns; ++c) {
          const int cls = z.wholeDayClass(shift, c);
          if (m(d, row, cls) != s.l(d, row, cls))
            report.add("shift file differs from L.txt", at(d, row) + " class " + std::to_string(cls));
        }
      }
  }
  return report.take();
}

SavedMeasures savedMeasures(const std::filesystem::path& folder, const SchoolData& data) {
  Saved s(folder);
  const SavedSizes& z = s.sizes;
  const ExchangeGeometry geometry = makeExchangeGeometry(z, Shift::Morning);
  PositionMap map;
  map.markCouplingsAndOptionals(data, geometry);
  map.loadFromL(s.wf, geometry, z.classes);
  SavedMeasures out;
  for (int i = 1; i <= z.instructors; ++i) {
    int gaps = 0;
    bool longGap = false;
    for (int d = 1; d <= z.days; ++d) {
      int busy = 0, run = 0;
      bool started = false;
      for (int r = 1; r <= z.rowsPerDay; ++r) {
        // Rows of the map run on through the week from 1: with 12 rows a day, day 2 row 3 is (2 -
        // 1) * 12 + 3 = 15.
        if (map.grilazi((d - 1) * z.rowsPerDay + r, i) <= 0) {
          if (started) ++run;
          continue;
        }
        ++busy;
        // A free run counts only once a later lesson closes it, so free hours before the first or
        // after the last lesson are no break. Lessons in rows 1, 3 and 6 give two breaks: one free
        // hour, then two, which sets longGap.
        if (started && run > 0) {
          ++out.breaks;
          if (run == 1) ++gaps;
          if (run > 1) longGap = true;
        }
        started = true;
        run = 0;
      }
      if (busy == 1) ++out.singles;
      // The first condition keeps a day of one hour out of overMax whatever maxorezi is, as it is
      // already in singles.
      if (busy > 1 && busy > data.maxorezi) ++out.overMax;
    }
    // A long gap replaces the count instead of adding to it: three short gaps and a long one score
    // 10, not 13.
    out.gapScore += longGap ? 10 : gaps;
  }
  return out;
}

}  // namespace kv::test
