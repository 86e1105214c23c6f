#pragma once
// The save at the end of a phase I run: the question (skipped during the unification) and the
// writing of the ten working files through the construction's save procedures. A save that fails
// says so in the window and leaves the saved flag as it was.

#include <string>

#include "data/program.h"
#include "phases/phase1/phase1_run.h"
#include "platform/screen.h"

namespace kv {

enum class SaveOutcome { Declined, Saved, Failed };

// Only the single letter "Y" or "y" is yes.
bool isSaveYes(const std::string& answer);

// Closes every open file, asks " Save?  (Y/N)" unless the unification runs, and on yes writes
// the timetable, the hours left unplaced, the sizes, the flags, the unplaced counts and the names.
// Saved sets faza1salvata; Declined and Failed leave it. On Failed the reason is printed in red
// below the result lines and the planner confirms it with Enter before the run goes on. The save
// fails, nothing written, when another program changed the tables since the window read them.
SaveOutcome savePhase1(Program& program, const Phase1Run& run, Screen& screen);

// What a refusal for tables changed since they were read ends with: the window goes back to the
// main menu, where phase I (or the unification, when it runs) is chosen again.
std::string phase1WayBack(const Program& program);

}  // namespace kv
