#pragma once
// What the phases hand each other in memory besides the working files: the answers of the last
// phase I run, the non-programmed hours of each shift and the routes of the unification. Kept in
// Program for the whole run of the program; everything starts empty or 0.

#include <string>

#include "data/school_data.h"
#include "platform/bounded_array.h"

namespace kv {

struct PhaseResults {
  // The version of execution as the planner typed it; phase III prints and files it.
  std::string varianta;
  // The hours per day per instructor of phase I, as a decimal number.
  std::string orezifaza1;
  // Hours left unplaced in the morning and the afternoon timetable (phase I, then phase II).
  Integer neprogramaridi = 0;
  Integer neprogramarida = 0;
  // 1 when the last phase II pass on that shift left its count unchanged.
  Integer neschimbatdi = 0;
  Integer neschimbatda = 0;
  // The route of phase II (3 morning, 4 afternoon in the unification) and the case of phase III.
  Integer modfaza2 = 0;
  Integer modferestre = 0;
  // The case 1..8 of the resolve menu that the resolve window runs.
  Integer modneprogramari = 0;
  // The inventory of variants as the last unification left it (rows 0..12 by columns 0..11);
  // column 11, the day each row was recorded, is kept only here, never in c.txt.
  Array2<std::string> tabelvariante{"tabelvariante", {{{0, 12}, {0, 11}}}};
};

}  // namespace kv
