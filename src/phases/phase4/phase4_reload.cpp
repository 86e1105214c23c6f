#include "phases/phase4/phase4_reload.h"

#include <algorithm>
#include <filesystem>

#include "records/field_value.h"
#include "records/general_files.h"

namespace kv {

namespace {

const char* const kContinue = "Continuati orarul inceput ? (d / n )";

// Records per row of the class timetable: 20 classes a record.
int recordsPerRow(int classes) {
  int nb = 1;
  while (classes > nb * kCellsPerRecord) ++nb;
  return nb;
}

}  // namespace

int savedHourRows(Program& program) {
  const int loaded = program.data.nrorezi;
  const std::filesystem::path di = workingFilePath(program.folder, WorkingFile::DI);
  std::error_code ec;
  // Only a DI.txt that is not there keeps the loaded rows; one that cannot be looked at is
  // refused by the reading below, with its error.
  if (!std::filesystem::exists(di, ec) && !ec) return loaded;
  // A reader of its own: the run's buffers stay as they are.
  WorkingFiles reader(program);
  reader.get(WorkingFile::DI, 1);
  const double rows = reader.recdi.number(4);
  reader.close(WorkingFile::DI);
  if (rows >= 1 && rows <= capacity::hourRows && rows == static_cast<double>(static_cast<int>(rows)))
    return static_cast<int>(rows);
  return loaded;
}

void reloadSavedTimetable(WorkingFiles& wf, SchoolData& data, int rows, ReloadedTable& table) {
  wf.open(WorkingFile::L);
  const int classes = std::clamp<int>(data.nrcolective, 0, capacity::classes);
  const int days = std::clamp<int>(data.nrzile, 0, capacity::days);
  rows = std::clamp(rows, 0, capacity::hourRows);
  const int nb = recordsPerRow(classes);
  long record = 0;
  for (int day = 1; day <= days; ++day)
    for (int hour = 1; hour <= rows; ++hour) {
      const int p = (day - 1) * rows + hour;
      Array2<Integer>& options = data.optzi(day);
      for (int block = 0; block < nb; ++block) {
        wf.get(WorkingFile::L, ++record);
        // The first record of a row gives all its 20 cells, the later ones up to the last class.
        const int first = block * kCellsPerRecord + 1;
        const int last = block == 0 ? kCellsPerRecord : std::min(first + kCellsPerRecord - 1, classes);
        for (int c = first; c <= last; ++c) {
          double v = 0;
          wf.citirel3(c - block * kCellsPerRecord, v);
          const Integer code = static_cast<Integer>(std::clamp<long long>(roundHalfEven(v), -9999, 9999));
          if (code >= 1 && code <= capacity::instructors) table.tabelreincarcat(p, code) = static_cast<Integer>(c);
          options(hour, c) = code;
        }
      }
    }
}

Continuation askContinuation(const SchoolData& data, const ReloadedTable& table, Phase4Run& run, Screen& screen) {
  const int positions = std::clamp(data.nrzile * run.savedRows, 0, ReloadedTable::kPositions);
  for (int i = 1; i <= std::min<int>(data.nrinstructori, capacity::instructors); ++i) {
    for (int p = 1; p <= positions; ++p)
      if (const Integer c = table.tabelreincarcat(p, i); c != 0) screen.printOn({c});
    screen.print();
  }
  screen.inputBox(kContinue, "", "d", 9000, 8000);
  screen.cls();
  const int classes = std::clamp<int>(data.nrcolective, 0, capacity::classes);
  for (int h = 1; h <= std::min(run.savedRows, capacity::hourRows); ++h) {
    for (int c = 1; c <= classes; ++c) screen.printOn({data.optzi1(h, c)});
    screen.print();
  }
  run.raspunscontinuare = screen.inputBox(kContinue, "", "d", 9000, 8000);
  return run.raspunscontinuare == "9" ? Continuation::EndProgram : Continuation::GoOn;
}

}  // namespace kv
