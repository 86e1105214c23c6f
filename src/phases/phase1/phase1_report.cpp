/*
 * Subtracts the filled cells of each shift from the run's totals, then prints the differences and
 * stores them in the run.
 */
#include "phases/phase1/phase1_report.h"

namespace kv {

UnplacedHours countUnplaced(const SchoolData& data, const Phase1Run& run) {
  int filledMorning = 0, filledAfternoon = 0;
  for (int d = 1; d <= data.nrzile; ++d) {
    for (int h = 1; h <= data.nroredi + run.extinsdi; ++h)
      for (int c = 1; c <= run.numarcolectivedi; ++c)
        if (run.matricelucru(d - 1, h, c) >= 1) ++filledMorning;
    // With nroredi 6 and extinsda 1 this starts at row 6, which the morning loop reads too; the
    // class ranges do not overlap, so no cell counts twice.
    for (int h = data.nroredi + 1 - run.extinsda; h <= data.nrorezi; ++h)
      for (int c = run.numarcolectivedi + 1; c <= data.nrcolective; ++c)
        if (run.matricelucru(d - 1, h, c) >= 1) ++filledAfternoon;
  }
  UnplacedHours u;
  u.morning = run.totaloredi - filledMorning;
  u.afternoon = run.totaloreda - filledAfternoon;
  // Derived from totalore, so it equals morning plus afternoon only while totalore is the sum of
  // the two shift totals.
  u.total = run.totalore - filledMorning - filledAfternoon;
  return u;
}

UnplacedHours reportResult(const SchoolData& data, Phase1Run& run, Screen& screen) {
  const UnplacedHours u = countUnplaced(data, run);
  screen.pset(4100, 5800);
  screen.print({"The option of execution : " + run.varianta});
  screen.pset(4100, 6100);
  screen.print({"Non-programmed hours :  ", u.morning, "(for MO) ", "+", " ", u.afternoon, "(for AN)", " = ", u.total});
  screen.pset(4100, 6400);
  screen.print({"Number hour day instructor for  phase I = " + run.orezifaza1});
  run.neprogramaridi = u.morning;
  run.neprogramarida = u.afternoon;
  screen.setBusy(false);
  return u;
}

}  // namespace kv
