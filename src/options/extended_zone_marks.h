#pragma once
// Step 6-5's list of the instructors accepted in the extended zone (ipze.txt): every instructor
// with his flag, then the planner changes flags one instructor at a time, each change written to
// the file at once: to the file listed, at its name, under a step's lock.

#include "data/program.h"
#include "platform/screen.h"

namespace kv {

// Runs until the planner answers 0 (or nothing). A code that is not a whole number from 1 to 200
// is refused and asked again. False, with the reason printed, when ipze.txt cannot be read or
// written, when another step keeps the data folder for longer than a reading waits, when another
// program changed the school's tables since the options menu read them (at the opening, or at an
// answer: the way back to the main menu told), and when an answer comes after ipze.txt was moved
// away or replaced by another process (nothing is stored).
bool markExtendedZoneInstructors(Program& program, Screen& screen);

}  // namespace kv
