#pragma once
// Phase I test fixtures: sample schools loaded along the route of phase I, tiny schools built in
// memory, a walk on a tiny school, and a digest of a run's result.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/school_data.h"
#include "phases/phase1/phase1.h"
#include "platform/scripted_screen.h"

namespace kv::test {

// The school data of a data folder, read by the loading chain with stare = 1.
std::unique_ptr<SchoolData> loadPhase1Route(const std::filesystem::path& folder);
// Sample school "small", "medium" or "large", imported once per process and loaded as above.
const SchoolData& sampleSchool(const std::string& name);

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

// Which promises a result is held to. Phase I keeps them all; the exchanges of phase II may move
// the options of instructors without fixed options, keep the conditions only on the routes that
// comply with them, and know nothing of option days or of phase I's working counts.
struct ResultRules {
  bool optionsStay = true;    // every option cell as the options table has it
  bool conditions = true;     // free days, blocked hours, group limits (and fixed options stay)
  bool optionDays = true;     // no new lesson on a day the instructor has an option
  bool workingCounts = true;  // oreinstructori
  // A group's members at an hour: every listing counts (phase I, phase III), or a member listed
  // twice counts once (phase II counts the classes whose instructor is a member).
  bool groupMembersOncePerClass = false;
  std::vector<std::string> yes = {"Y", "y"};  // the letters that mark junctions and free days
};

// What a built timetable must respect, given the school data before the run and after it:
// options unchanged, no instructor twice at one hour, placed plus remaining hours equal to the
// assignment, the working counts, the daily limit, free days, blocked hours, group limits,
// junctions, classes only in their shift's rows, nothing outside the day, the result counts.
// Returns the violations found (at most a few of each kind), empty when there are none.
std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const ResultRules& rules = {});
// The same with every promise kept and `yes` the letters that mark junctions and free days.
std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const std::vector<std::string>& yes);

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
