#pragma once
// DI.txt (sizes of the saved timetable, groups, free days), B.txt (fixed options, extension flags,
// class counts), nep.txt (what phase I left unplaced) and N.txt (names): what the saves of the
// construction write there, and what the later steps read back from them.

#include <string>

#include "data/school_data.h"
#include "records/grid_layout.h"
#include "records/working_files.h"

namespace kv {

// The sizes of the saved timetable: DI.txt record 1 and B.txt records 2 to 5.
struct SavedSizes {
  int classes = 0;              // DI 1, field 1
  int instructors = 0;          // field 2
  int days = 0;                 // field 3
  int rowsPerDay = 0;           // field 4: morning plus afternoon hours, without the extension rows
  int listLength = 0;           // field 5
  int groups = 0;               // field 6
  int morningHours = 0;         // field 8
  int afternoonHours = 0;       // field 9
  int morningClasses = 0;       // field 10
  int otherClasses = 0;         // field 11: the classes that are not morning classes
  int instructorRecords = 0;    // field 12
  int extendedMorning = 0;      // B 2, field 2
  int extendedAfternoon = 0;    // B 3, field 2
  int morningClassCount = 0;    // B 4, field 2
  int afternoonClassCount = 0;  // B 5, field 2

  // Nothing saved yet: no instructors or no hour rows.
  bool nothingSaved() const { return instructors == 0 || rowsPerDay == 0; }
  // The shape of L.txt, V.txt or W.txt.
  GridShape grid(WorkingFile f) const;
  GridShape grid(Shift s) const { return grid(s == Shift::Morning ? WorkingFile::V : WorkingFile::W); }
  // The shape of X.txt (morning) or Y.txt (afternoon).
  HoursShape hours(Shift s) const;
  // Whole-day hour row and class of a row and a column of a shift's timetable file.
  int wholeDayRow(Shift s, int fileRow) const {
    return s == Shift::Morning ? fileRow : morningHours - extendedAfternoon + fileRow;
  }
  int wholeDayClass(Shift s, int column) const { return s == Shift::Morning ? column : morningClasses + column; }
  // A size the engines cannot work with (beyond the capacities, negative), naming the file, the
  // record and the field; empty when every size is usable.
  std::string capacityProblem() const;
};
SavedSizes readSavedSizes(WorkingFiles& wf);

// The conditions as the save left them: groups of instructors (DI.txt records 2 on), free days
// (records 51 on) and fixed options (field 1 of B.txt).
struct SavedConditions {
  int groups = 0;
  Array2<Integer> members{"grupeconcomitente", {{{1, capacity::groups}, {1, capacity::groupMembers}}}, 0};
  Array1<Integer> limits{"maxconcomitenti", {{{1, capacity::groups}}}, 0};
  // 1 when the instructor must be free on the day (1 = Monday .. 6 = Saturday).
  Array2<Integer> freeDay{"zilelibere", {{{1, capacity::instructors}, {1, capacity::days}}}, 0};
  // 1 when the instructor keeps fixed options.
  Array1<Integer> fixedOptions{"optiunifixe", {{{1, capacity::instructors}}}, 0};
};
// Reads the groups of G = sizes.groups, and the free days and fixed options of the instructors
// 1 to sizes.instructors. The sizes must have passed capacityProblem().
SavedConditions readSavedConditions(WorkingFiles& wf, const SavedSizes& sizes);

// Records 1..count of N.txt into numeinstructori, numecolective, prenumeinstructori and
// disciplineinstructori, texts with their filling blanks.
void readSavedNames(WorkingFiles& wf, int count, SchoolData& data);
// Field 2 of records 1..count of N.txt into numecolective.
void readClassNames(WorkingFiles& wf, int count, SchoolData& data);

// nep.txt: the non-programmed hours of each shift after phase I and its hours a day.
struct NepValues {
  Integer neprogramaridi = 0;
  Integer neprogramarida = 0;
  std::string orezifaza1;  // as the planner gave it when written; its number's text when read
};
NepValues readNep(WorkingFiles& wf);

// What a save of the construction writes to the four files besides the timetable.
struct GeneralSave {
  int morningClasses = 0;    // classes whose shift is "DI" or "di"
  int afternoonClasses = 0;  // classes whose shift is "DA" or "da"
  bool extendedMorning = false;
  bool extendedAfternoon = false;
  char yesLetter = 'Y';            // the letter (either case) that marks a free day or fixed options
  char otherYesLetter = 0;         // a second such letter, 0 for none
  const NepValues* nep = nullptr;  // phase I writes nep.txt, phase IV does not
};
// Updates DI.txt, B.txt, nep.txt and N.txt record by record (each read, changed, written back),
// in that order. The free days and fixed options are written for every instructor ("0" where
// the conditions table has no record), and N.txt up to the larger of the instructor records and
// the classes, blank where one side has no entry. Throws WorkingFileError.
void writeGeneralFiles(WorkingFiles& wf, const SchoolData& data, const GeneralSave& save);

}  // namespace kv
