/*
 * Runs the steps of one run in a fixed order; the checks already write options into the timetable,
 * so it must be cleared before them.
 */
#include "phases/phase1/phase1.h"

namespace kv {

void beginRun(const SchoolData& data, Phase1Run& run) {
  run.progress.oreprogres = 0;
  // Noted before set-up, after which maxorezi holds the run's own limit.
  run.maxorezisalvat = data.maxorezi;
  run.maxoreziReplaced = false;
  run.matricelucru.fill(0);
}

Phase1Outcome runPhase1(SchoolData& data, Phase1Run& run, SearchState& search, Screen& screen,
                        ConstructionOptions options) {
  beginRun(data, run);
  if (runInputChecks(data, run, screen) == CheckOutcome::Stopped) return Phase1Outcome::Stopped;
  setUpRun(data, run, screen);
  Construction(data, run, search, screen, options).build();
  reportResult(data, run, screen);
  return Phase1Outcome::Built;
}

}  // namespace kv
