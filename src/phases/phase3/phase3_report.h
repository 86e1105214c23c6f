#pragma once
// The end of a phase III pass. In a unification of phases I, II and III the ends are counted;
// the fourth (and any later one) prints the report of the execution variant, files the
// variant's row in the inventory of variants (c.txt) and draws the whole inventory.

#include <string>

#include "data/program.h"
#include "phases/phase3/phase3.h"
#include "platform/screen.h"

namespace kv {

enum class Phase3Next {
  Stay,       // not in a unification: the window keeps the drawing of the pass
  Sequencer,  // passes 1 to 3 of a unification: the sequencer chooses the next run
  Report,     // the unification has ended with the report and the inventory on screen
};

// `today` is the day's short date, stored in column 11 of the variant's row.
Phase3Next phase3EndOfPass(Program& program, Screen& screen, const Phase3Outcome& outcome, const std::string& today);

// The day's short date in the desktop's form.
std::string shortDateToday();

}  // namespace kv
