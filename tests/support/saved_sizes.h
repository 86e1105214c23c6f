#pragma once
// The sizes of a hand-made saved timetable written where the engines read them: DI.txt record 1
// (classes, instructors, days, hour rows, hours of each shift, classes of each shift) and B.txt
// records 2 to 5 (the extension of each shift, the classes of each shift), and every file of
// the set made as long as those sizes say, as a save leaves it.

#include "records/working_files.h"

namespace kv::test {

// Makes every file of the saved set (DI.txt, B.txt, N.txt, L.txt, V.txt, W.txt, X.txt, Y.txt) as
// long as the sizes in DI.txt and B.txt call for, with blank records where a file is shorter:
// the records already there stay as they are.
void padSavedSet(WorkingFiles& wf);

// `S` has the fields days, morningHours, afternoonHours, morningClasses, afternoonClasses,
// instructors, extendedMorning and extendedAfternoon (each fixture keeps its own defaults).
template <class S>
void writeSavedSizes(WorkingFiles& wf, const S& s) {
  wf.recdi.clear();
  wf.recdi.setNumber(1, s.morningClasses + s.afternoonClasses);
  wf.recdi.setNumber(2, s.instructors);
  wf.recdi.setNumber(3, s.days);
  wf.recdi.setNumber(4, s.morningHours + s.afternoonHours);
  wf.recdi.setNumber(8, s.morningHours);
  wf.recdi.setNumber(9, s.afternoonHours);
  wf.recdi.setNumber(10, s.morningClasses);
  wf.recdi.setNumber(11, s.afternoonClasses);
  wf.put(WorkingFile::DI, 1);
  const int b[] = {s.extendedMorning, s.extendedAfternoon, s.morningClasses, s.afternoonClasses};
  for (int r = 2; r <= 5; ++r) {
    wf.recb.clear();
    wf.recb.setNumber(2, b[r - 2]);
    wf.put(WorkingFile::B, r);
  }
  padSavedSet(wf);
}

}  // namespace kv::test
