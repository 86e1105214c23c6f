#pragma once
// The save of a construction (phase I and phase IV): the class timetable into L.txt, V.txt and
// W.txt, the hours left unplaced into A.txt, X.txt and Y.txt, each rewritten whole, then DI.txt,
// B.txt, nep.txt (phase I only) and N.txt updated.

#include <string>

#include "data/school_data.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"

namespace kv {

// Classes of each shift: "DI"/"di" the morning, "DA"/"da" the afternoon.
struct ShiftCounts {
  int morning = 0;
  int afternoon = 0;
};
ShiftCounts countShiftClasses(const SchoolData& data);
// "D" or "d": the shift has an extended timetable (one more hour row).
bool extendedTimetable(const std::string& zonext);

struct ConstructionResult {
  const TimetableMatrix* matricelucru = nullptr;  // (day, whole-day hour row, class)
  ShiftCounts classes;
  bool extendedMorning = false;
  bool extendedAfternoon = false;
  char yesLetter = 'Y';            // 'Y' for phase I, 'D' for phase IV
  char otherYesLetter = 0;         // phase IV takes 'Y' as well
  const NepValues* nep = nullptr;  // phase I only
};

// The record of 20 cells through which a construction window writes V, W, A, X and Y.txt, with
// its save procedures; L.txt goes through the program-wide buffer recl.
class ConstructionSaver {
 public:
  explicit ConstructionSaver(WorkingFiles& wf) : wf_(wf) {}

  tipcelule reccelule;

  // Writers and clearers: the cell of the column (1..120 on recl, 1..80 on reccelule) receives
  // the decimal text of the value, or "0"; any other column changes nothing.
  void scrierel(int c24, double c25) { writeCellField(wf_.recl, c24, c25, kLastWriterColumn); }
  void scrierel1(int c24) { writeCellField(wf_.recl, c24, "0", kLastWriterColumn); }
  void scriere1(int c22) { writeCellField(reccelule, c22, "0", kLastSaveColumn); }
  void scriere2(int c22, double c28) { writeCellField(reccelule, c22, c28, kLastSaveColumn); }
  void scriere3(int c22, double c28) { writeCellField(reccelule, c22, c28, kLastSaveColumn); }

  // What the data and the result would not fit in the files' layouts; empty when they fit.
  std::string problem(const SchoolData& data, const ConstructionResult& result) const;

  // The whole save: sets nrorezi to nroredi + nroreda, writes the six timetable and hours files
  // (each opened, written, closed) and the four others, then closes all files. Nothing is
  // written when problem() finds something; a file that cannot be opened or written stops the
  // save. Either way it throws RecordsError, and the caller must not report a save.
  void save(SchoolData& data, const ConstructionResult& result);

 private:
  void writeTimetableFile(const SchoolData& data, const ConstructionResult& result, WorkingFile f);
  void writeHoursFile(const SchoolData& data, const ConstructionResult& result, WorkingFile f);
  WorkingFiles& wf_;
};

}  // namespace kv
