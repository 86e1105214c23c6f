#pragma once
// A saved timetable made by hand in a temporary data folder: the sizes in DI.txt and B.txt, every
// cell of V.txt, W.txt and L.txt written (0) unless the test wants the files as short as it
// leaves them, and lessons written into the shift's file and L.txt together, so that the engines
// that read a saved timetable can be run on a few lessons.

#include <filesystem>
#include <vector>

#include "data/program.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "support/temp_folder.h"

namespace kv::test {

struct HandSizes {
  int days = 2, morningHours = 5, afternoonHours = 0;
  int morningClasses = 4, afternoonClasses = 0, instructors = 4;
  int extendedMorning = 0, extendedAfternoon = 0;
};

class HandTimetable {
 public:
  explicit HandTimetable(const HandSizes& s = {}, bool writeEveryCell = true);

  Program& program() { return program_; }
  WorkingFiles& wf() { return wf_; }
  const SavedSizes& sizes() const { return sizes_; }
  const std::filesystem::path& folder() const { return temp_.path(); }

  // A lesson of the code in a class of the shift at (day, hour of the shift).
  HandTimetable& lesson(Shift shift, int day, int hour, int cls, int code);
  HandTimetable& morning(int day, int hour, int cls, int code) { return lesson(Shift::Morning, day, hour, cls, code); }
  // One more group of instructors in DI.txt: the count in record 1 field 6, the members and the
  // limit of group g in record g + 1.
  HandTimetable& group(const std::vector<int>& members, int limit);
  // The code in V.txt / W.txt at (day, hour, class of the shift).
  int cell(Shift shift, int day, int hour, int cls);

 private:
  TempFolder temp_;
  Program program_;
  WorkingFiles wf_;
  SavedSizes sizes_;
};

}  // namespace kv::test
