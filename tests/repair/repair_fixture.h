#pragma once
// A saved timetable made by hand for the repair engine: lessons, the hours left unplaced in X.txt
// or Y.txt, the weekly hours of the school data, groups and free days in DI.txt, fixed options in
// B.txt, and an engine started on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_screen.h"
#include "records/general_files.h"
#include "repair/repair_engine.h"
#include "support/file_digests.h"
#include "support/hand_timetable.h"

namespace kv::test {

// The school of the worked examples of the resolve and reduce saves: 30 morning classes (two
// records a row), 5 days of 6 rows, 12 instructors.
inline HandSizes thirtyClasses() {
  HandSizes s;
  s.days = 5;
  s.morningHours = 6;
  s.morningClasses = 30;
  s.instructors = 12;
  return s;
}

class RepairFixture : public HandTimetable {
 public:
  explicit RepairFixture(const HandSizes& s = {}) : HandTimetable(s) {}

  RepairFixture& lesson(Shift shift, int day, int hour, int cls, int code) {
    HandTimetable::lesson(shift, day, hour, cls, code);
    return *this;
  }
  RepairFixture& morning(int day, int hour, int cls, int code) { return lesson(Shift::Morning, day, hour, cls, code); }

  // The hours of the instructor in a class of the shift left unplaced, in X.txt or Y.txt.
  RepairFixture& unplaced(Shift shift, int instructor, int cls, int count) {
    const CellPlace c = sizes().hours(shift).locate(instructor, cls);
    const WorkingFile f = shift == Shift::Morning ? WorkingFile::X : WorkingFile::Y;
    tipcelule rec;
    wf().get(f, c.record, rec);
    rec.setNumber(c.field, count);
    wf().put(f, c.record, rec);
    return *this;
  }
  // Weekly hours of the code in a class of the school (repartizareore).
  RepairFixture& assign(int code, int wholeDayClass, int hours) {
    program().data.repartizareore(code, wholeDayClass) = static_cast<Integer>(hours);
    return *this;
  }
  RepairFixture& group(const std::vector<int>& members, int limit) {
    HandTimetable::group(members, limit);
    return *this;
  }
  // A free day of an instructor (DI.txt record 50 + i, the first of fields 7 to 12 still 0).
  RepairFixture& freeDay(int instructor, int day) {
    WorkingFiles& w = wf();
    w.get(WorkingFile::DI, 50 + instructor);
    for (int f = 7; f <= 12; ++f)
      if (w.recdi.number(f) == 0) {
        w.recdi.setNumber(f, day);
        break;
      }
    w.put(WorkingFile::DI, 50 + instructor);
    return *this;
  }
  // Fixed options of an instructor (B.txt record i, field 1).
  RepairFixture& fixedOptions(int instructor) {
    WorkingFiles& w = wf();
    w.get(WorkingFile::B, instructor);
    w.recb.setNumber(1, 1);
    w.put(WorkingFile::B, instructor);
    return *this;
  }
  // The instructor accepted in the extended zone (ipze.txt).
  RepairFixture& acceptsExtendedZone(int instructor) {
    wf().recipze.setRaw(1, "Y");
    wf().put(WorkingFile::ipze, instructor);
    return *this;
  }

  // An engine started on the folder for the mode and the menu's case value.
  RepairEngine& start(RepairMode mode, int caseValue) {
    engineWf_ = std::make_unique<WorkingFiles>(program());
    engine_ = std::make_unique<RepairEngine>(mode, program(), *engineWf_);
    started_ = engine_->start(caseValue);
    return *engine_;
  }
  RepairEngine::Start started() const { return started_; }
  RepairEngine& engine() { return *engine_; }

 private:
  std::unique_ptr<WorkingFiles> engineWf_;
  std::unique_ptr<RepairEngine> engine_;
  RepairEngine::Start started_ = RepairEngine::Start::Refused;
};

// Saves the case shown, which must be refused (`outcome`) for `reason`: no file of the folder
// changes, the matrices are `grids` and `map`, and the window says "NOT SAVED: " and why, in red.
inline void expectRefusedSave(RepairEngine& e, const std::filesystem::path& folder, const ExchangeGrids& grids,
                              const PositionMap& map, const std::string& reason,
                              RepairSave outcome = RepairSave::Refused) {
  const auto files = sha256OfFiles(folder);
  ScriptedScreen screen;
  EXPECT_EQ(e.save(screen), outcome);
  EXPECT_EQ(sha256OfFiles(folder), files);
  EXPECT_TRUE(e.grids().grilaclase == grids.grilaclase);
  EXPECT_TRUE(e.grids().hartainstructori == grids.hartainstructori);
  EXPECT_TRUE(e.map().grilazi == map.grilazi);
  EXPECT_FALSE(screen.printed("S A V E D"));
  ASSERT_FALSE(screen.texts().empty());
  const ScreenEvent said = screen.texts().back();
  EXPECT_EQ(said.text.rfind("NOT SAVED: ", 0), 0u) << said.text;
  EXPECT_NE(said.text.find(reason), std::string::npos) << said.text;
  EXPECT_EQ(said.color, (Rgb{250, 0, 0}));
}

// The planner's choice in the engine: the instructor under analysis, the class of the shift and
// the position.
inline void choose(RepairEngine& e, int instructor, int cls, int position) {
  RepairState& s = e.state();
  s.instructoranaliza = instructor;
  s.colectivcautare = cls;
  s.pozitiealeasa = position;
}

}  // namespace kv::test
