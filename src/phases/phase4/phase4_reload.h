#pragma once
// The reload of the saved class timetable (L.txt) as the options of its days, the two displays
// of what was reloaded and the continuation question.

#include "data/school_data.h"
#include "phases/phase4/phase4_run.h"
#include "platform/bounded_array.h"
#include "platform/screen.h"
#include "records/working_files.h"

namespace kv {

// The reloaded timetable seen by instructor: (whole-week position, instructor code) holds the
// class he teaches there, 0 for none. Positions are (day - 1) x rows + hour row.
struct ReloadedTable {
  static constexpr int kPositions = capacity::days * capacity::hourRows;
  Array2<Integer> tabelreincarcat{"tabelreincarcat", {{{0, kPositions}, {0, capacity::instructors}}}};
};

// Hour rows per day of the saved timetable: DI.txt record 1 field 4 as the last save wrote it;
// the loaded general data's rows when there is no DI.txt or its value is no row count.
int savedHourRows(Program& program);

// Reads L.txt (created empty when missing) row by row, `rows` rows a day for the loaded days and
// classes, into the options of days 1..nrzile (every cell read, zeros included, so the saved
// timetable replaces the options of those rows) and into the table by instructor. Records past
// the end of the file read as empty cells. Leaves L.txt open.
void reloadSavedTimetable(WorkingFiles& wf, SchoolData& data, int rows, ReloadedTable& table);

enum class Continuation { GoOn, EndProgram };

// The week of every instructor, the question, the saved Monday, the question again; the second
// answer is kept in run.raspunscontinuare. "9" ends the program.
Continuation askContinuation(const SchoolData& data, const ReloadedTable& table, Phase4Run& run, Screen& screen);

}  // namespace kv
