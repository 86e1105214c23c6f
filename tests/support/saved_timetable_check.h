#pragma once
// What the result checker (support/result_checker.h, on L.txt read back) does not see
// of a saved timetable: whether V.txt and W.txt agree with L.txt, and the measures of the
// instructors' weeks that the reduction of gaps and single hours works on.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/school_data.h"

namespace kv::test {

// The cells where V.txt or W.txt differ from L.txt (at most a few), empty when they agree.
std::vector<std::string> shiftFilesAgreeWithL(const std::filesystem::path& folder);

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
