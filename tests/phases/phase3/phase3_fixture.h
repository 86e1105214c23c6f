#pragma once
// A saved timetable made by hand for phase III (support/hand_timetable.h) and a pass set up on it
// for one shift.

#include <memory>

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

}  // namespace kv::test
