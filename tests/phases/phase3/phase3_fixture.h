#pragma once
// A saved timetable made by hand for phase III (support/hand_timetable.h) and a pass set up on it
// for one shift.

#include <memory>
#include <vector>

#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"
#include "support/hand_timetable.h"

namespace kv::test {

using TinySizes = HandSizes;

class Phase3Fixture : public HandTimetable {
 public:
  explicit Phase3Fixture(const TinySizes& s = {}) : HandTimetable(s) {}

  Phase3Fixture& lesson(Shift shift, int day, int hour, int cls, int code) {
    HandTimetable::lesson(shift, day, hour, cls, code);
    return *this;
  }
  Phase3Fixture& morning(int day, int hour, int cls, int code) { return lesson(Shift::Morning, day, hour, cls, code); }

  // The groups of instructors in DI.txt, one after another.
  struct Group {
    std::vector<int> members;
    int limit;
  };
  Phase3Fixture& groups(const std::vector<Group>& all) {
    for (const Group& g : all) group(g.members, g.limit);
    return *this;
  }

  // A pass on the shift, set up and ready for its walk.
  Phase3Pass& setUp(Integer mode = 3) {
    program().results.modferestre = mode;
    run_ = std::make_unique<Phase3Run>();
    passWf_ = std::make_unique<WorkingFiles>(program());
    pass_ = std::make_unique<Phase3Pass>(program(), *passWf_, screen_, *run_);
    ready_ = pass_->setUp();
    return *pass_;
  }
  bool ready() const { return ready_; }
  Phase3Run& run() { return *run_; }
  ScriptedScreen& screen() { return screen_; }

 private:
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
