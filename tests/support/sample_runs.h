#pragma once
// The sample schools run through the phases as a planner would before the interactive repairs:
// phase I saved, phase II on a route, phases I and II on both shifts, and the whole unification
// of phases I, II and III, each on a data folder of the test's own.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/program.h"
#include "phases/phase2/phase2.h"
#include "platform/scripted_screen.h"

namespace kv::test {

// Copies into `to` the data folder of sample `school` whose timetable phase I built with
// `version` (the general data's hours a day) and saved; made once per process. Each of these
// folders throws std::runtime_error when the check every later step makes refuses its saved set.
void copyPhase1Folder(const std::string& school, int version, const std::filesystem::path& to);

// Runs phase II on the folder with the route code.
struct Phase2Outcome {
  std::unique_ptr<Program> program;
  std::unique_ptr<ScriptedScreen> screen;
  Phase2Result result;
};
Phase2Outcome runRoute(const std::filesystem::path& folder, int route, bool plain = false);

// Copies into `to` the folder of copyPhase1Folder after phase II on the morning and then on the
// afternoon, on the complying routes with single hours (3 and 4); made once per process.
void copyPhase2Folder(const std::string& school, int version, const std::filesystem::path& to);

// Copies into `to` the imported folder of sample `school` after the whole unification of phases I,
// II and III with `version` and the school's hours a day; made once per process.
void copyUnifiedFolder(const std::string& school, int version, const std::filesystem::path& to);

// The unification of phases I, II and III on the imported school of `folder`, as the main menu's
// button starts it: phase I with the version and the hours a day given, then the runs the
// sequencer chooses until the fourth phase III pass files the variant. Returns the runs in their
// order ("I", "II 3", "III 4", ...). Throws std::runtime_error when a run does not get through or
// the sequence does not end.
std::vector<std::string> runUnification(const std::filesystem::path& folder, const std::string& version,
                                        const std::string& hours);

}  // namespace kv::test
