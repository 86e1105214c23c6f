#pragma once
// The end of a continuation: the result line, the save question and the save of the working
// files. A save that fails says so in the window and reports nothing as saved.

#include <string>

#include "data/program.h"
#include "phases/phase4/phase4_run.h"
#include "platform/screen.h"

namespace kv {

// "NEPROGRAMARI : " with the cells left empty in the morning, the afternoon and in all, at the
// print position the count left; the pointer goes back to normal.
void printPhase4Result(const Phase4Run& run, Screen& screen);

enum class Phase4SaveOutcome { Declined, Saved, Failed };

// Only "d" or "D" is yes.
bool isPhase4SaveYes(const std::string& answer);

// Closes every open file, asks "Salvati ? (d/n)" and on yes writes L, V, W, A, X and Y.txt, then
// DI, B and N.txt, as one step: a failure puts every working file back as it was. Saved sets
// faza1salvata; Declined and Failed leave it. The save fails, nothing written, when another
// program changed the tables since the window read them.
Phase4SaveOutcome savePhase4(Program& program, const Phase4Run& run, Screen& screen);

// What a refusal for tables changed since they were read ends with: the window goes back to the
// main menu, where phase IV is chosen again.
std::string phase4WayBack();

}  // namespace kv
