#pragma once
// The phase III line of the benchmark: one pass on a saved timetable, headless.

#include <filesystem>
#include <string>

// Loads the tables of phase III's route from `folder` and runs one pass on the shift ("morning"
// or "afternoon"); prints the line
//   phase3 shift=... seconds=S gaps_before=... gaps_after=... singles_before=... singles_after=...
// The pass is a step on the working files. False when the pass could not run.
bool runPhase3Bench(const std::filesystem::path& folder, const std::string& shift);

// True when `shift` names a shift of the pass; otherwise false, with the reason written.
bool phase3ShiftAccepted(const std::string& shift);
