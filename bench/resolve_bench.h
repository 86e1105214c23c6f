#pragma once
// The repair windows of the benchmark: its dialogue run headless on a saved timetable, the
// planner's answers read from a file or, answer by answer, from standard input.

#include <filesystem>
#include <string>

#include "trial_run.h"

// Loads the tables of the resolve menu's route from `folder` and runs the resolve window's
// dialogue for case `caseText` (1..8), answering its input boxes with the lines of `answers` (one
// answer a line as typed, an empty line taking the box's default; "-" reads each line from
// standard input when its box asks, after the transcript so far has been written out). When the
// answers run out the dialogue leaves as with M. With `transcript` every printed text and every
// prompt is written to standard output as it comes, a prompt's lines each beginning with "? ".
// The last line is
//   resolve case=C unplaced_before=A unplaced_after=B
// with the unplaced hours of the case's shift in its hours file. Saved exchanges stay in the
// folder. Not ok when the dialogue could not run, and when a save the planner asked for was
// refused or could not be written (said on standard error, one line each). With `memory` the line
// before the last gives the session's memory (SessionMemory::line()).
RunEnd runResolveBench(const std::filesystem::path& folder, const std::string& caseText, const std::string& answers,
                       bool transcript, bool memory);

// The same for the reduce window (reduce menu's route, case `caseText` 1..8 as the reduce window
// numbers its cases). The last line is
//   reduce case=C gaps_before=A gaps_after=B singles_before=C singles_after=D
// with the gaps and singular hours of the case's shift, summed over the instructors as the
// window's scan counts them.
RunEnd runReduceBench(const std::filesystem::path& folder, const std::string& caseText, const std::string& answers,
                      bool transcript, bool memory);

// The case 1..8 that `caseText` gives the repair option `option`, or 0 with the reason written.
int repairCaseOf(const std::string& option, const std::string& caseText);
