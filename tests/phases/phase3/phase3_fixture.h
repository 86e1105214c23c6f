#pragma once
// A saved timetable made by hand for phase III: the sizes in DI.txt and B.txt, lessons written
// into V.txt or W.txt and L.txt together, and a pass set up on it for one shift.

#include <memory>
#include <vector>

#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"
#include "records/timetable_files.h"
#include "support/saved_sizes.h"
#include "support/temp_folder.h"

namespace kv::test {

struct TinySizes {
  int days = 2, morningHours = 5, afternoonHours = 0;
  int morningClasses = 4, afternoonClasses = 0, instructors = 4;
  int extendedMorning = 0, extendedAfternoon = 0;
};

class Phase3Fixture {
 public:
  explicit Phase3Fixture(const TinySizes& s = {}) : wf_(program_) {
    program_.folder = temp_.path();
    program_.data.maxorezi = 6;
    program_.data.nroredi = static_cast<Integer>(s.morningHours);
    program_.data.nroreda = static_cast<Integer>(s.afternoonHours);
    writeSavedSizes(wf_, s);
    sizes_ = readSavedSizes(wf_);
    // Every cell written, so the files have their whole length.
    for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
      const GridShape g = sizes_.grid(shift);
      for (int p = 1; p <= g.days * g.rowsPerDay; ++p)
        for (int c = 1; c <= g.columns; ++c) updateTimetableCell(wf_, sizes_, shift, p, c, 0.0);
    }
  }

  Program& program() { return program_; }
  WorkingFiles& wf() { return wf_; }
  const SavedSizes& sizes() const { return sizes_; }

  // A lesson of the instructor in a class of the shift at (day, hour of the shift).
  Phase3Fixture& lesson(Shift shift, int day, int hour, int cls, int code) {
    updateTimetableCell(wf_, sizes_, shift, sizes_.grid(shift).position(day, hour), cls, static_cast<double>(code));
    return *this;
  }
  Phase3Fixture& morning(int day, int hour, int cls, int code) { return lesson(Shift::Morning, day, hour, cls, code); }

  // The groups of instructors in DI.txt: their count in record 1, the members and the limit of
  // group g in record g + 1.
  struct Group {
    std::vector<int> members;
    int limit;
  };
  Phase3Fixture& groups(const std::vector<Group>& all) {
    wf_.get(WorkingFile::DI, 1);
    wf_.recdi.setNumber(6, static_cast<double>(all.size()));
    wf_.put(WorkingFile::DI, 1);
    for (std::size_t g = 0; g < all.size(); ++g) {
      wf_.recdi.clear();
      for (std::size_t m = 0; m < all[g].members.size(); ++m)
        wf_.recdi.setNumber(static_cast<int>(m) + 2, all[g].members[m]);
      wf_.recdi.setNumber(12, all[g].limit);
      wf_.put(WorkingFile::DI, static_cast<long>(g) + 2);
    }
    return *this;
  }

  // The code in V.txt / W.txt at (day, hour, class).
  int cell(Shift shift, int day, int hour, int cls) {
    TimetableMatrix m = makeTimetableMatrix("check");
    readShift(wf_, sizes_, shift, m);
    return m(day, sizes_.wholeDayRow(shift, hour), sizes_.wholeDayClass(shift, cls));
  }

  // A pass on the shift, set up and ready for its walk.
  Phase3Pass& setUp(Integer mode = 3) {
    program_.results.modferestre = mode;
    run_ = std::make_unique<Phase3Run>();
    passWf_ = std::make_unique<WorkingFiles>(program_);
    pass_ = std::make_unique<Phase3Pass>(program_, *passWf_, screen_, *run_);
    ready_ = pass_->setUp();
    return *pass_;
  }
  bool ready() const { return ready_; }
  Phase3Run& run() { return *run_; }
  ScriptedScreen& screen() { return screen_; }

 private:
  TempFolder temp_;
  Program program_;
  WorkingFiles wf_;
  SavedSizes sizes_;
  ScriptedScreen screen_;
  std::unique_ptr<Phase3Run> run_;
  std::unique_ptr<WorkingFiles> passWf_;
  std::unique_ptr<Phase3Pass> pass_;
  bool ready_ = false;
};

// The condition flags of a candidate of a first-level case: `moved` lifts his hour of class `cls`
// at shift position `position` and would take `partner`'s hour at shift position `pz`.
inline Candidate flaggedCandidate(Phase3Pass& pass, int moved, int position, int cls, int partner, int pz) {
  ExchangeCase& c = pass.caseState();
  c.instructormutat = moved;
  c.pozitiemutata = position;
  c.clasatura = cls;
  pass.lift();
  Candidate k;
  k.ci = partner;
  k.pz = pz;
  pass.flagCandidate(k);
  return k;
}

}  // namespace kv::test
