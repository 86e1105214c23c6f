#pragma once
// Phase II test fixtures: the agreement of the shift files with L.txt and the promises of a route.
// The sample folders, the runs and the result checker are those of tests/support.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../phase1/phase1_support.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"

namespace kv::test {

// Cells where V.txt or W.txt differs from L.txt at the same whole-day row and class (a few, as
// texts); empty when the three files hold one timetable.
std::vector<std::string> shiftFilesDisagree(const std::filesystem::path& folder);

// The promises of phase II on a route: the conditions only where the route complies with them.
ResultRules phase2Rules(int route);

}  // namespace kv::test
