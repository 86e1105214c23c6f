#pragma once
// What one phase I run keeps from its first step to its save: the timetable under
// construction, the class counts of the checks, the answers and totals of the set-up, the
// ordering key, the progress bar and the result counts. A new run starts from a new object.

#include <string>

#include "data/school_data.h"
#include "platform/bounded_array.h"

namespace kv {

// Instructors that phase I holds in its per-instructor tables: as many as the data allow.
inline constexpr int kPhase1Instructors = capacity::instructors;
// Hour rows of a day that phase I builds (morning plus afternoon).
inline constexpr int kPhase1HourRows = capacity::hourRows;

enum class ShiftMark { None, Di, Da, Dida };
// The stored text of a mark: "dida", "di", "da" or one blank.
const char* markText(ShiftMark m);

struct ProgressBar {
  int oreprogres = 0;
  int pasprogres = 0;
  int pragprogres = 0;
  int xprogres = 3000;
};

struct Phase1Run {
  // The class timetable under construction: (day - 1, hour row, class).
  Array3<Integer> matricelucru{"matricelucru", {{{0, 5}, {0, 15}, {0, 83}}}};
  // Which shifts each instructor still has hours in, as the walk compares them.
  Array1<ShiftMark> programinstructori{"programinstructori", {{{1, kPhase1Instructors}}}, ShiftMark::None};

  // Counted by the checks: classes whose shift is "DI"/"di" and "DA"/"da".
  int numarcolectivedi = 0;
  int numarcolectiveda = 0;
  int maxcolectiveschimb = 0;

  // Set-up: the answers and the hour cells to fill.
  std::string varianta;    // the version as typed
  std::string orezifaza1;  // the hours per day as a decimal number
  int version = 0;         // the numeric value of varianta
  Integer maxorezisalvat = 0;
  bool maxoreziReplaced = false;
  int extinsdi = 0, extinsda = 0;
  int colectivedi = 0, colectiveda = 0;
  int totaloredi = 0, totaloreda = 0, totalore = 0;
  ProgressBar progress;

  // First ordering key of the placement, per instructor.
  Array1<long> cheieinstructor{"cheieinstructor", {{{0, kPhase1Instructors}}}, 0};

  // Construction: day lines committed.
  int runda = 0;

  // Result: the non-programmed hours of each shift.
  int neprogramaridi = 0;
  int neprogramarida = 0;
};

}  // namespace kv
