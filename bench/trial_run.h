#pragma once
// A run of the benchmark that saves nothing leaves the data folder as it found it. A run of phase
// II or III without --save is a trial: the working files it changes are put back when it ends.
// Any run that saves nothing (a trial, a run without --save, a refused one, a repair dialogue left
// without a save) removes the working files it made: opening a missing working file makes it. The
// run holds the data folder's lock from before it looks at the folder to after this, so that no
// other step's files are taken for its own.

#include <filesystem>
#include <optional>
#include <vector>

#include "records/working_files_step.h"

// How a run ended.
struct RunEnd {
  bool ok = false;     // the run was made as asked
  bool saved = false;  // it kept changes in the working files
};

class TrialRun {
 public:
  // Made before the run opens a working file: notes those missing from the folder and, for a
  // trial, keeps every one of them (throws WorkingFileError, before anything is written, when it
  // cannot).
  TrialRun(std::filesystem::path folder, bool trial);
  // Once the run's files are closed: a trial's working files are put back as they were, and the
  // working files made by a run that saved nothing are removed. False, with the files that stay
  // changed said on standard error, when some do (a trial's journal then keeps their earlier bytes
  // for the next run or step); so are the files it may have made and cannot tell from another's
  // (see madeHere), which stay.
  bool end(bool saved);

 private:
  std::optional<kv::WorkingFilesStep> kept_;
  std::vector<std::filesystem::path> missing_;
};
