#pragma once
// Phase II test fixtures: a sample school after phase I saved in a data folder, the school data
// of the phase II route, one run, and the saved timetable read back as the result checker wants
// it.

#include <filesystem>
#include <memory>
#include <string>

#include "../phase1/phase1_support.h"
#include "data/program.h"
#include "phases/phase2/phase2.h"
#include "platform/scripted_screen.h"

namespace kv::test {

// Copies into `to` the data folder of sample `school` whose timetable phase I built with
// `version` (the general data's hours a day) and saved; made once per process.
void copyPhase1Folder(const std::string& school, int version, const std::filesystem::path& to);

// A program on `folder` with the tables of the phase II route read, as its menu sees them.
std::unique_ptr<Program> loadPhase2Route(const std::filesystem::path& folder);

// Runs phase II on the folder with the route code.
struct Phase2Outcome {
  std::unique_ptr<Program> program;
  std::unique_ptr<ScriptedScreen> screen;
  Phase2Result result;
};
Phase2Outcome runRoute(const std::filesystem::path& folder, int route, bool plain = false);

// The saved timetable of a folder as the result checker reads a run: L.txt as the timetable, X.txt
// and Y.txt as the hours left, the counts of each shift.
struct SavedResult {
  std::unique_ptr<SchoolData> after;
  std::unique_ptr<Phase1Run> run;
  int unplacedMorning = 0;
  int unplacedAfternoon = 0;
};
SavedResult readSavedResult(const SchoolData& before, const std::filesystem::path& folder);

// The promises of phase II on a route: the conditions only where the route complies with them.
ResultRules phase2Rules(int route);

}  // namespace kv::test
