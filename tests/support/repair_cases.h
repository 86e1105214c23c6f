#pragma once
// Cases of the two repair windows chosen as a planner would: the state of a case searched, the
// first row of its table that keeps the conditions shown, and a whole save of such a case on a
// data folder.

#include <filesystem>

#include "records/grid_layout.h"
#include "repair/repair_engine.h"

namespace kv::test {

// The first row of the table that breaks no condition, 0 when none.
int unflaggedRow(const RepairEngine& e);

// The case in the state searched and its table built at level I; then the case of the first row
// that keeps the conditions shown, or with `chain` a chain of level II whose both links keep them.
// False, with the level I search of the case made again, when there is none.
bool showCase(RepairEngine& e, bool chain);

// Reduce: the hour of instructor `i` at position `p` chosen and taken out, as the planner names
// it; false, with nothing changed, when the instructor teaches no class there.
bool takeOutHour(RepairEngine& e, int i, int p);

// The window of `mode` on the shift of the folder's saved timetable, as the planner opens it,
// saves the first case shown: resolve, the first unplaced hour (instructors, then classes, in
// code order) at the first free position of its class with such a case; reduce, the first hour
// of an instructor's week so. Returns whether a case was saved; throws std::runtime_error when the
// window does not start or its save fails.
bool saveFirstCase(const std::filesystem::path& folder, RepairMode mode, Shift shift);

}  // namespace kv::test
