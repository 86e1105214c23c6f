/*
 * Runs phase I's construction engine on the timetable a continuation starts from, then measures
 * the result. buildPhase4 drives the rest: set-up copies the counts and answers in Phase4Run into
 * its Phase1Run, the engine fills matricelucru there, and the count compares filled cells with the
 * slots computed at set-up. The checks and the version question must therefore have filled the run
 * beforehand.
 */
#include "phases/phase4/phase4_construction.h"

#include "data/field_number.h"
#include "phases/phase1/phase1_checks.h"
#include "phases/phase1/phase1_setup.h"

namespace kv {

ConstructionOptions phase4ConstructionOptions(const Phase4Run& run, ConstructionOptions base) {
  base.yes.letters = {"d", "D", "y", "Y"};
  base.advanceAtDayEnd = true;
  const std::string& a = run.raspunscontinuare;
  // Any other answer, such as "d", lets the construction run through all its stages.
  base.stopAtFirstPlacement = a == "e" || a == "E" || a == "g";
  return base;
}

void setUpPhase4Construction(SchoolData& data, Phase4Run& run, Screen& screen) {
  screen.setBusy(true);
  Phase1Run& c = run.construction;
  markInstructorShifts(data, c);
  run.sloturidi = data.nrzile * (data.nroredi + run.extinsdi) * run.nrclasedi;
  // Uses every class after the morning ones, the same range countFilled walks, so slots and filled
  // cells stay comparable.
  run.sloturida = data.nrzile * (data.nroreda + run.extinsda) * run.nrclaseda;
  run.sloturitotal = run.sloturidi + run.sloturida;
  c.progress = {};
  c.progress.xprogres = 3000;
  // One fiftieth of the slots per step: 1200 slots give a step of 24.
  c.progress.pasprogres = static_cast<int>(nearestWhole(run.sloturitotal / 50.0));
  c.progress.pragprogres = c.progress.pasprogres;
  for (int i = 1; i <= data.nrinstructori; ++i) {
    long left = 0;
    for (int k = 1; k <= data.nrcolective; ++k) left += data.repartizareore(i, k);
    c.cheieinstructor(i) = left;
  }
  c.version = run.valoarevarianta;
  c.varianta = run.varianta;
  c.maxcolectiveschimb = run.maxclasetura;
  c.numarcolectivedi = run.nrclasedi;
  c.numarcolectiveda = run.nrclasedupaamiaza;
  c.extinsdi = run.extinsdi;
  c.extinsda = run.extinsda;
  c.totaloredi = run.sloturidi;
  c.totaloreda = run.sloturida;
  c.totalore = run.sloturitotal;
}

void countFilled(const SchoolData& data, Phase4Run& run, Screen& screen) {
  const Array3<Integer>& m = run.construction.matricelucru;
  run.ocupatedi = run.ocupateda = 0;
  for (int d = 1; d <= data.nrzile; ++d) {
    for (int h = 1; h <= data.nroredi + run.extinsdi; ++h)
      for (int k = 1; k <= run.nrclasedi; ++k)
        if (m(d - 1, h, k) > 0) ++run.ocupatedi;
    // With nroredi 6 and extinsda 1 this starts at row 6, a row the morning also uses; the class
    // ranges are disjoint, so no cell counts twice.
    for (int h = data.nroredi + 1 - run.extinsda; h <= data.nrorezi; ++h)
      for (int k = run.nrclasedi + 1; k <= data.nrcolective; ++k)
        if (m(d - 1, h, k) > 0) ++run.ocupateda;
  }
  run.construction.neprogramaridi = run.unplacedMorning();
  run.construction.neprogramarida = run.unplacedAfternoon();
  screen.pset(4100, 6000);
}

ConstructionEnd buildPhase4(SchoolData& data, Phase4Run& run, SearchState& search, Screen& screen,
                            ConstructionOptions base) {
  setUpPhase4Construction(data, run, screen);
  ConstructionEnd end = ConstructionEnd::Completed;
  // Without days nothing is built, and the count below still leaves zeros for the result line.
  if (data.nrzile >= 1) {
    Construction construction(data, run.construction, search, screen, phase4ConstructionOptions(run, base));
    construction.build();
    if (construction.stoppedEarly()) end = ConstructionEnd::StoppedEarly;
  }
  countFilled(data, run, screen);
  return end;
}

}  // namespace kv
