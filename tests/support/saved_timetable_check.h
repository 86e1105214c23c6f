#pragma once
// The promises a saved timetable keeps, checked on the working files of a data folder after any
// phase: L.txt agrees with V.txt and W.txt, no instructor teaches twice at one hour nor at the
// hour of his coupling or optional subject, the free days, the blocked hours and the group limits
// hold; and what a phase must keep or improve: the lessons of every instructor in every class,
// and the measures of the instructors' weeks.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/school_data.h"

namespace kv::test {

// The violations found (at most a few of each kind), empty when there are none.
std::vector<std::string> checkSavedTimetable(const std::filesystem::path& folder, const SchoolData& data);

// Lessons of L.txt by (code, whole-day class).
std::map<std::pair<int, int>, int> savedLessons(const std::filesystem::path& folder);

// Over every instructor's whole-day week (couplings and optional subjects included): days with
// one hour, days over the daily maximum, the gap score (one-hour gaps, 10 for a week with a
// longer gap) and the breaks (each run of free hours inside a day once).
struct SavedMeasures {
  int singles = 0;
  int overMax = 0;
  int gapScore = 0;
  int breaks = 0;
};
SavedMeasures savedMeasures(const std::filesystem::path& folder, const SchoolData& data);

}  // namespace kv::test
