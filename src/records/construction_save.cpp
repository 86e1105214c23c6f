/*
 * Writes a finished construction to the working files. save() first measures the data against the
 * capacities through problem(), then writes the timetable files, the hours files and the general
 * files in turn. The timetable and hours writers fill a 20-cell buffer column by column and put it
 * as the next record at each twentieth column. The morning classes must come first in the school's
 * class list, since W.txt and Y.txt start at the class after them.
 */
#include "records/construction_save.h"

#include <algorithm>

namespace kv {

ShiftCounts countShiftClasses(const SchoolData& data) {
  ShiftCounts n;
  for (int c = 1; c <= data.nrcolective; ++c) {
    // Any other spelling, such as "Di", counts in neither shift, so the two counts may add up to
    // less than nrcolective.
    const std::string& shift = data.programcolective(c);
    if (shift == "DI" || shift == "di")
      ++n.morning;
    else if (shift == "DA" || shift == "da")
      ++n.afternoon;
  }
  return n;
}

bool extendedTimetable(const std::string& zonext) { return zonext == "D" || zonext == "d"; }

std::string ConstructionSaver::problem(const SchoolData& data, const ConstructionResult& result) const {
  if (!result.matricelucru) return "The save has no timetable to write.";
  struct Check {
    const char* what;
    int value;
    int most;
  };
  // The last whole-day hour row any file takes (the morning's extension row may lie past the day).
  const int hourRows = std::max(data.nroredi + data.nroreda, data.nroredi + (result.extendedMorning ? 1 : 0));
  // With 6 morning hours, none in the afternoon and an extended morning, hourRows is max(6, 7) =
  // 7. The afternoon classes may only fill what the morning leaves, so that morning + k stays a
  // class of the school.
  const Check checks[] = {
      {"classes", data.nrcolective, capacity::classes},
      {"morning classes", result.classes.morning, data.nrcolective},
      {"afternoon classes", result.classes.afternoon, data.nrcolective - result.classes.morning},
      {"instructors", data.nrinstructori, capacity::instructors},
      {"records of the instructors table", data.nrinregistrari, capacity::instructors},
      {"records of the conditions table", data.nrconditii1, capacity::conditions1},
      {"groups of instructors", data.nrgrupeconcomitente, capacity::groups},
      {"working days", data.nrzile, capacity::days},
      {"morning hours", data.nroredi, capacity::hourRows},
      {"afternoon hours", data.nroreda, capacity::hourRows},
      {"hour rows a day", hourRows, capacity::hourRows},
  };
  for (const Check& c : checks)
    if (c.value < 0 || c.value > c.most)
      return "The timetable cannot be saved: " + std::to_string(c.value) + " " + c.what + ", outside 0.." +
             std::to_string(std::max(c.most, 0)) + ".";
  return {};
}

void ConstructionSaver::writeTimetableFile(const SchoolData& data, const ConstructionResult& result, WorkingFile f) {
  const TimetableMatrix& m = *result.matricelucru;
  const int morning = result.classes.morning;
  int columns = 0, firstRow = 1, rows = 0;
  switch (f) {
    case WorkingFile::L:
      columns = data.nrcolective;
      rows = data.nroredi + data.nroreda;
      break;
    case WorkingFile::V:
      columns = morning;
      rows = data.nroredi + (result.extendedMorning ? 1 : 0);
      break;
    default:  // W.txt: its first row is the afternoon's extension hour when there is one
      columns = result.classes.afternoon;
      // With 6 morning and 5 afternoon hours, an extended afternoon takes rows 6 to 11, the first
      // being the morning's last hour; without the extension it takes rows 7 to 11.
      firstRow = data.nroredi + 1 - (result.extendedAfternoon ? 1 : 0);
      rows = data.nroreda + (result.extendedAfternoon ? 1 : 0);
      break;
  }
  wf_.open(f);
  if (columns > 0) {
    const int lastColumn = blocksForColumns(columns) * kCellsPerRecord;
    // The record number runs on across hours and days and does not restart, so the order of the
    // loops fixes where each block lies.
    long r = 0;
    for (int day = 1; day <= data.nrzile; ++day)
      for (int h = firstRow; h < firstRow + rows; ++h)
        for (int k = 1; k <= lastColumn; ++k) {
          if (f == WorkingFile::L) {
            if (k <= columns)
              scrierel(k, m(day, h, k));
            else
              scrierel1(k);
          } else {
            // With 12 morning classes, column 3 of W.txt is class 15.
            const int cls = f == WorkingFile::V ? k : morning + k;
            if (k <= columns && cls <= data.nrcolective)
              scriere2(k, m(day, h, cls));
            else
              scriere1(k);
          }
          // All 20 cells have been set by now, to a class's value or to "0", so nothing of the
          // previous record stays in the reused buffer.
          if (k % kCellsPerRecord == 0) {
            if (f == WorkingFile::L)
              wf_.put(f, ++r);
            else
              wf_.put(f, ++r, reccelule);
          }
        }
  }
  wf_.close(f);
}

void ConstructionSaver::writeHoursFile(const SchoolData& data, const ConstructionResult& result, WorkingFile f) {
  const int morning = result.classes.morning;
  const int columns = f == WorkingFile::A ? data.nrcolective : f == WorkingFile::X ? morning : result.classes.afternoon;
  const int first = f == WorkingFile::Y ? morning : 0;  // class of column k is first + k
  const int lastColumn = blocksForColumns(columns) * kCellsPerRecord;
  wf_.open(f);
  long r = 0;
  for (int i = 1; i <= data.nrinstructori; ++i)
    for (int k = 1; k <= lastColumn; ++k) {
      const int cls = first + k;
      // Y.txt runs on to the last class of the school, as its readers expect.
      const bool hasClass = f == WorkingFile::Y ? cls <= data.nrcolective : k <= columns;
      // With 12 morning classes, 5 in the afternoon and 20 in all, columns 6 to 8 of Y.txt still
      // take the hours of classes 18 to 20, which belong to neither shift.
      if (hasClass)
        scriere3(k, data.repartizareore(i, cls));
      else
        scriere1(k);
      if (k % kCellsPerRecord == 0) wf_.put(f, ++r, reccelule);
    }
  wf_.close(f);
}

void ConstructionSaver::save(SchoolData& data, const ConstructionResult& result) {
  if (std::string p = problem(data, result); !p.empty()) throw RecordsError(p);
  // Set only after the check, so a refused save leaves the data as they were.
  data.nrorezi = static_cast<Integer>(data.nroredi + data.nroreda);
  try {
    for (WorkingFile f : {WorkingFile::L, WorkingFile::V, WorkingFile::W}) writeTimetableFile(data, result, f);
    for (WorkingFile f : {WorkingFile::A, WorkingFile::X, WorkingFile::Y}) writeHoursFile(data, result, f);
    GeneralSave general;
    general.morningClasses = result.classes.morning;
    general.afternoonClasses = result.classes.afternoon;
    general.extendedMorning = result.extendedMorning;
    general.extendedAfternoon = result.extendedAfternoon;
    general.yesLetter = result.yesLetter;
    general.otherYesLetter = result.otherYesLetter;
    general.nep = result.nep;
    writeGeneralFiles(wf_, data, general);
  } catch (...) {
    // Files rewritten before the failure are not restored; the open ones are closed and the same
    // error goes on to the caller.
    wf_.closeAll();
    throw;
  }
  wf_.closeAll();
}

}  // namespace kv
