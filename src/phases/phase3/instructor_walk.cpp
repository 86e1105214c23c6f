#include "phases/phase3/phase3_pass.h"

namespace kv {

void Phase3Pass::walk() {
  walk_ = InstructorWalk{};
  case_ = ExchangeCase{};
  bool entry = true;
  while (returnPoint(entry)) entry = false;
}

bool Phase3Pass::returnPoint(bool entry) {
  const int instructors = run_.sizes.instructors;
  bool prepared = false;
  if (!entry && ++walk_.nrrevenire > 4 * run_.sizes.days) {
    // Too many returns for one instructor: the rest of his week is dropped with whatever the
    // case had pending, and the walk goes on with the next instructor, the first one too. (The
    // progress bar shows only the instructors whose week was walked to its end.)
    case_.nivelcautare = 0;
    case_.alegere2 = ' ';
    case_.instructorinitial = 0;
    ++walk_.instructoranaliza;
    walk_.nrrevenire = 0;
    walk_.capatzi = 0;
    walk_.pozitiesaptamana = 0;
    if (walk_.instructoranaliza > instructors) {
      closeAfterWalk();
      return false;
    }
    prepared = true;
  }

  const bool retake = !prepared && (case_.alegere2 == 'R' || case_.alegere2 == 'r');
  if (!prepared && !retake && case_.nivelcautare != 1 && walk_.pozitiesaptamana > run_.positions() - 1) {
    ++walk_.instructoranaliza;
    walk_.capatzi = 0;
    walk_.pozitiesaptamana = 0;
    walk_.nrrevenire = 0;
    advanceBar();
    if (walk_.instructoranaliza > instructors) {
      closeAfterWalk();
      return false;
    }
  }
  if (retake) {
    // The second level failed: the first level of the same case is taken up again. The pending
    // retake is used up here, so that a case the retake commits is not taken up once more.
    case_.alegere2 = ' ';
    case_.instructormutat = case_.instructorinitial;
    case_.pozitiemutata = case_.pozitieinitiala;
    case_.clasatura = case_.clasainitiala;
    runCase();
  } else if (case_.nivelcautare == 1) {
    runCase();
  } else {
    scan();
  }
  return true;
}

void Phase3Pass::advanceBar() {
  run_.barX += run_.barStep;
  screen_.box(run_.barX, 10370, run_.barX + run_.barStep, 10630, Rgb{0, 0, 255}, true);
}

void Phase3Pass::scan() {
  const int rows = run_.sizes.rowsPerDay;
  const int last = run_.positions();
  const int who = walk_.instructoranaliza;
  while (walk_.pozitiesaptamana < last) {
    const int p = ++walk_.pozitiesaptamana;
    const int day = (p - 1) / rows + 1;
    const int row = p - (day - 1) * rows;
    const bool busy = isBusy(run_.map.grilazi(p, who));
    if (walk_.capatzi == 0 && busy) {
      walk_.pozitiealeasa = run_.geometry.shiftPosition(day, row);
      walk_.capatzi = 1;
      walk_.pozitieultima = 0;
      firstLevelCase(who, walk_.pozitiealeasa);
      return;
    }
    if (walk_.capatzi == 1) {
      if (busy) walk_.pozitieultima = run_.geometry.shiftPosition(day, row);
      if (p == day * rows) {
        walk_.pozitiealeasa = walk_.pozitieultima;
        walk_.capatzi = 0;
        firstLevelCase(who, walk_.pozitiealeasa);
        return;
      }
    }
  }
  // The end of the week without a hand-over: the last hour handed over is handed over again.
  firstLevelCase(who, walk_.pozitiealeasa);
}

}  // namespace kv
