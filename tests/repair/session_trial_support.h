#pragma once
// The trial by which a session of a repair window is found: a case's save tried on a fresh copy
// of the session's folder, and its result checked.

#include <filesystem>
#include <functional>

#include "data/program.h"
#include "repair/repair_engine.h"

namespace kv::test {

// Saves row `row` of the table `choose` builds, with an engine of its own on `program` (whose
// folder is the trial's copy) started for the case; `after` sees the engine once the save is
// done. Every file is closed on return. True when the save came to Saved.
bool saveOnCopy(Program& program, RepairMode mode, int caseValue, const std::function<void(RepairEngine&)>& choose,
                int row, const std::function<void(const RepairEngine&)>& after = nullptr);

// True when the timetable saved in `folder` keeps the promises the phases keep.
bool keepsPhasePromises(const SchoolData& before, const std::filesystem::path& folder);

}  // namespace kv::test
