#include "trial_run.h"

#include <iostream>

TrialRun::TrialRun(kv::Program& program, bool save) : program_(program) {
  if (!save) kept_.emplace(program.folder);
}

bool TrialRun::putBack() {
  if (!kept_) return true;
  // Openings still held would read what the run wrote, not what is put back.
  program_.files.closeAll();
  const bool back = kept_->rollback();
  if (!back)
    std::cerr << "kvartelo-bench: the data folder was not put back as it was. " << kept_->rollbackOutcome() << "\n";
  kept_.reset();
  return back;
}
