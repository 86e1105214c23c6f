#include "trial_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/folder_names.h"
#include "records/working_files.h"

TrialRun::TrialRun(std::filesystem::path folder, bool trial) {
  if (trial) {
    // The step puts back the files it finds and removes those it did not.
    kept_.emplace(folder);
    return;
  }
  for (int i = 0; i < kv::kWorkingFileCount; ++i) {
    std::filesystem::path path = kv::workingFilePath(folder, static_cast<kv::WorkingFile>(i));
    if (kv::kindAt(path) == kv::NameKind::None) missing_.push_back(std::move(path));
  }
}

bool TrialRun::end(bool saved) {
  if (kept_) {
    const bool back = kept_->rollback();
    if (!back)
      std::cerr << "kvartelo-bench: the data folder was not put back as it was. " << kept_->rollbackOutcome() << "\n";
    kept_.reset();
    return back;
  }
  if (saved) return true;
  std::string stays;
  for (const std::filesystem::path& path : missing_) {
    // Only the very file the run made: whatever else stands at the name now is not the run's.
    bool unsure = false;
    if (!kv::madeHere(path, &unsure)) {
      if (unsure)
        stays += (stays.empty() ? "" : ", ") + path.filename().string() +
                 " (on this file system it cannot be told from a file another program put there)";
      continue;
    }
    // In the folder the run locked, whatever stands at its path now.
    const kv::Place at = kv::placeOf(path);
    if (::unlinkat(at.folder, at.name.c_str(), 0) != 0 && errno != ENOENT)
      stays += (stays.empty() ? "" : ", ") + path.filename().string() + " (" + std::strerror(errno) + ")";
  }
  if (stays.empty()) return true;
  std::cerr << "kvartelo-bench: the data folder was not put back as it was: the run saved nothing, but these working "
               "files it made cannot be removed: "
            << stays << ".\n";
  return false;
}
