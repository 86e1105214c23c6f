#pragma once
// A run without --save is a trial: the working files it changes are put back when it ends.

#include <filesystem>
#include <optional>

#include "data/program.h"
#include "records/working_files_step.h"

class TrialRun {
 public:
  // Keeps the working files of the program's folder, unless the run is to save them.
  TrialRun(kv::Program& program, bool save);
  // Closes the program's files and puts the folder back as it was. False, with the files that
  // could not be put back said on standard error, when some stay changed (the journal then keeps
  // their earlier bytes for the next run or step). True at once for a run that saves.
  bool putBack();

 private:
  kv::Program& program_;
  std::optional<kv::WorkingFilesStep> kept_;
};
