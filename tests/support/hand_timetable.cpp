/*
 * Builds a small saved timetable through the program's own record files. The constructor writes
 * the sizes first and reads them back, because the later cell writes and reads take their
 * positions from those saved sizes. Lessons and groups are then added one at a time.
 */
#include "support/hand_timetable.h"

#include "support/saved_sizes.h"

namespace kv::test {

HandTimetable::HandTimetable(const HandSizes& s, bool writeEveryCell) : wf_(program_) {
  program_.folder = temp_.path();
  program_.data.maxorezi = 6;
  program_.data.nroredi = static_cast<Integer>(s.morningHours);
  program_.data.nroreda = static_cast<Integer>(s.afternoonHours);
  writeSavedSizes(wf_, s);
  sizes_ = readSavedSizes(wf_);
  // Every cell written, so the files have their whole length.
  if (!writeEveryCell) return;
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    const GridShape g = sizes_.grid(shift);
    for (int p = 1; p <= g.days * g.rowsPerDay; ++p)
      for (int c = 1; c <= g.columns; ++c) updateTimetableCell(wf_, sizes_, shift, p, c, 0.0);
  }
}

HandTimetable& HandTimetable::lesson(Shift shift, int day, int hour, int cls, int code) {
  updateTimetableCell(wf_, sizes_, shift, sizes_.grid(shift).position(day, hour), cls, static_cast<double>(code));
  return *this;
}

HandTimetable& HandTimetable::group(const std::vector<int>& members, int limit) {
  wf_.get(WorkingFile::DI, 1);
  const int g = static_cast<int>(wf_.recdi.number(6)) + 1;
  wf_.recdi.setNumber(6, g);
  wf_.put(WorkingFile::DI, 1);
  // Record 1 is still in the buffer and must not leak into the group's record. Members fill fields
  // from 2 on and the limit takes 12, so ten fit; an eleventh would be overwritten by the limit.
  // The second group goes to record 3.
  wf_.recdi.clear();
  for (std::size_t m = 0; m < members.size(); ++m) wf_.recdi.setNumber(static_cast<int>(m) + 2, members[m]);
  wf_.recdi.setNumber(12, limit);
  wf_.put(WorkingFile::DI, 1 + g);
  return *this;
}

int HandTimetable::cell(Shift shift, int day, int hour, int cls) {
  TimetableMatrix m = makeTimetableMatrix("check");
  readShift(wf_, sizes_, shift, m);
  return m(day, sizes_.wholeDayRow(shift, hour), sizes_.wholeDayClass(shift, cls));
}

}  // namespace kv::test
