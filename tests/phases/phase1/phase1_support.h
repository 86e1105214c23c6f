#pragma once
// Phase I test fixtures: a run on a copy of the school data, tiny schools built in memory, a walk on
// a tiny school, and a digest of a run's result. The sample schools along the route of phase I
// and the result checker are those of tests/support.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/school_data.h"
#include "phases/phase1/phase1.h"
#include "platform/scripted_screen.h"
#include "support/result_checker.h"
#include "support/route_loader.h"

namespace kv::test {

struct Phase1Result {
  Phase1Outcome outcome = Phase1Outcome::Stopped;
  std::unique_ptr<SchoolData> data;
  std::unique_ptr<Phase1Run> run;
  std::unique_ptr<SearchState> search;
  std::unique_ptr<ScriptedScreen> screen;
};
// A whole run (checks to report) on a copy of the data, answering the version and the hours.
Phase1Result runOn(const SchoolData& input, const std::string& version, const std::string& hours,
                   PlacementBoard::Mode mode = PlacementBoard::Mode::Incremental);

// FNV-1a over the timetable of the run and the hours left per instructor and class.
std::uint64_t digest(const SchoolData& data, const Phase1Run& run);

// A school made in memory: the shifts of its classes ("DI", "DA", ...), hours added per
// instructor and class (weekly hours follow), options set per cell.
class TinySchool {
 public:
  TinySchool(int days, int morningRows, int afternoonRows, int instructors, const std::vector<std::string>& shifts,
             int maxorezi = 6);
  SchoolData& data() { return *d_; }
  const SchoolData& data() const { return *d_; }
  TinySchool& assign(int instructor, int cls, int hours);
  TinySchool& option(int day, int hour, int cls, int code);
  // Free-hour options (500) in the last rows of the class's shift, as many as its week has
  // cells beyond its weekly hours, so that the checks pass.
  TinySchool& fillFreeHours();
  TinySchool& junctions(int instructor);
  TinySchool& freeDay(int instructor, int day);
  TinySchool& blocked(int instructor, int day, int hour);
  TinySchool& group(const std::vector<int>& members, int limit);

 private:
  std::unique_ptr<SchoolData> d_;
};

// One walk (attempt 1 of the day) on a tiny school, the options of the school already in the
// timetable; each hour row gives (instructor, class) of the line, 0 where it stays empty.
using Line = std::vector<std::pair<int, int>>;
struct WalkOutcome {
  Line line;               // rows 1..nrorezi at index 0..nrorezi-1
  Integer oreplasate = 0;  // filed by salvarescor
  Integer instructoriplasati = 0;
  Integer beyond = 0;  // the line's instructor at the row after the last of the day
};
WalkOutcome walkOnce(const SchoolData& data, int criterion, PlacementBoard::Mode mode, int day = 1,
                     std::vector<int> ordineore = {}, std::vector<int> ordineclase = {});

}  // namespace kv::test
