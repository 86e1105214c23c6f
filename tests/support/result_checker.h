#pragma once
// The one result checker of every phase's and repair's tests: what a built timetable must respect,
// given the school data before the run and after it, and the saved timetable of a data folder read
// back the way the checker takes a run.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/school_data.h"
#include "phases/phase1/phase1_run.h"

namespace kv::test {

// Which promises a result is held to. Phase I keeps them all; the exchanges of phase II may move
// the options of instructors without fixed options, keep the conditions only on the routes that
// comply with them, and know nothing of option days or of phase I's working counts. The
// interactive repairs also concede what their windows tell the planner: the daily maximum may be
// exceeded and a class may come twice in a day without junctions.
struct ResultRules {
  bool optionsStay = true;                    // every option cell as the options table has it
  bool conditions = true;                     // free days, blocked hours, group limits (and fixed options stay)
  bool optionDays = true;                     // no new lesson on a day the instructor has an option
  bool workingCounts = true;                  // oreinstructori
  bool dailyLimit = true;                     // no instructor over maxorezi new lessons a day
  bool junctions = true;                      // a class in two rows in a row only with junctions, never three
  // A group's members at an hour: every listing counts (phase I, phase III), or a member listed
  // twice counts once (phase II counts the classes whose instructor is a member).
  bool groupMembersOncePerClass = false;
  // When given, by instructor code: who is accepted in the extended zone. A lesson the options did
  // not put on the extra row of an extended shift is then taught only by an instructor it accepts.
  std::vector<bool> extendedZone;
  std::vector<std::string> yes = {"Y", "y"};  // the letters that mark junctions and free days
};

// Options unchanged, no instructor twice at one hour, placed plus remaining hours equal to the
// assignment, the working counts, the daily limit, free days, blocked hours, group limits,
// junctions, classes only in their shift's rows, the extra rows of extended shifts, nothing
// outside the day, the result counts.
// Returns the violations found (at most a few of each kind), empty when there are none.
std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const ResultRules& rules = {});
// The same with every promise kept and `yes` the letters that mark junctions and free days.
std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const std::vector<std::string>& yes);

// The saved timetable of a folder as the result checker reads a run: L.txt as the timetable, X.txt
// and Y.txt as the hours left, the counts of each shift. Throws std::runtime_error when the check
// that every later step makes refuses the saved set.
struct SavedResult {
  std::unique_ptr<SchoolData> after;
  std::unique_ptr<Phase1Run> run;
  int unplacedMorning = 0;
  int unplacedAfternoon = 0;
};
SavedResult readSavedResult(const SchoolData& before, const std::filesystem::path& folder);

}  // namespace kv::test
