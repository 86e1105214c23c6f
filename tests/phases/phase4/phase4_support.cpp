/*
 * Works on a timetable saved in a folder, and that folder is what links the steps: savePhase1
 * fills it, removeSavedLessons can then empty some of its cells, continueIn runs phase IV on it,
 * and readSavedGrid reads the result back. The last three each open the folder through a Program
 * of their own and close its files before returning.
 */
#include "phase4_support.h"

#include <stdexcept>
#include <vector>

#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "support/saved_timetable.h"

namespace kv::test {

void savePhase1(const std::string& name, const std::filesystem::path& folder, const std::string& version,
                const std::string& hours) {
  makeSavedTimetable(name, folder, version, hours);
}

void removeSavedLessons(const std::filesystem::path& folder, const std::function<bool(int day, int code)>& remove) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    const GridShape g = sizes.grid(shift);
    struct Cell {
      // position counts rows across the days: with 7 rows a day, day 2 row 3 is (2 - 1) * 7 + 3 =
      // 10.
      int position, column;
    };
    // Cells are collected first and emptied after the walk, so the file is not changed while it is
    // being read through.
    std::vector<Cell> cells;
    forEachGridCell(wf, shift == Shift::Morning ? WorkingFile::V : WorkingFile::W, g,
                    [&](int day, int row, int column, double value) {
                      const int code = static_cast<int>(value);
                      if (code >= 1 && code <= sizes.instructors && remove(day, code))
                        cells.push_back({(day - 1) * g.rowsPerDay + row, column});
                    });
    for (const Cell& c : cells) updateTimetableCell(wf, sizes, shift, c.position, c.column, 0.0);
  }
  program.files.closeAll();
}

void loadPhase4Route(Program& program) {
  if (loadTablesForRoute(program, starefaza4) != "frmfaza4")
    throw std::runtime_error("the route of phase IV does not reach its window");
}

Phase4Result continueIn(const std::filesystem::path& folder, const std::vector<std::string>& answers) {
  Phase4Result r;
  r.program = std::make_unique<Program>();
  r.program->folder = folder;
  loadPhase4Route(*r.program);
  r.run = std::make_unique<Phase4Run>();
  r.search = std::make_unique<SearchState>();
  r.screen = std::make_unique<ScriptedScreen>();
  // All answers are queued before the run starts, in the order given.
  for (const std::string& a : answers) r.screen->answer(a);
  r.end = runPhase4(*r.program, *r.run, *r.search, *r.screen);
  r.program->files.closeAll();
  return r;
}

SavedGrid readSavedGrid(const std::filesystem::path& folder) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  SavedGrid g;
  g.days = sizes.days;
  g.rows = sizes.rowsPerDay;
  g.classes = sizes.classes;
  g.cells.assign(static_cast<std::size_t>(g.days * g.rows * g.classes), 0);
  // Rounds up to whole records of 20 classes: 45 classes take (45 + 19) / 20 = 3 records an hour.
  const int nb = (g.classes + 19) / 20;
  long r = 0;
  for (int d = 1; d <= g.days; ++d)
    for (int h = 1; h <= g.rows; ++h)
      for (int b = 0; b < nb; ++b) {
        wf.get(WorkingFile::L, ++r);
        // The last record may be part used: with 45 classes, b = 2 stops after field 5.
        for (int f = 1; f <= 20 && b * 20 + f <= g.classes; ++f) {
          double v = 0;
          wf.citirel(f, v);
          g.cells[static_cast<std::size_t>(((d - 1) * g.rows + h - 1) * g.classes + b * 20 + f - 1)] =
              static_cast<int>(v);
        }
      }
  program.files.closeAll();
  return g;
}

}  // namespace kv::test
