#include "records/working_files_step.h"

#include <map>

#include "platform/folder_names.h"
#include "records/working_files.h"

namespace kv {
namespace {

// The steps running in this process, by folder: a step inside another one of the same folder
// writes no journal of its own.
std::map<std::string, int>& runningSteps() {
  static std::map<std::string, int> steps;
  return steps;
}

}  // namespace

WorkingFilesStep::WorkingFilesStep(std::filesystem::path folder) : folder_(std::move(folder)) {
  const bool outermost = runningSteps()[folderKey(folder_)] == 0;
  if (outermost) {
    // Before anything is read: what is kept must be what no other step is changing.
    lock_ = std::make_unique<FolderLock>(folder_);
    if (!lock_->held()) throw WorkingFileError(lock_->refusal());
    const Playback left = playBackJournal(folder_);
    if (const auto refused = left.refusal()) throw WorkingFileError(capitalised(*refused));
    undone_ = left.told();
  }
  std::vector<JournalEntry> entries;
  for (int i = 0; i < kWorkingFileCount; ++i) {
    std::filesystem::path path = workingFilePath(folder_, static_cast<WorkingFile>(i));
    NameContents f = contentsAt(path);
    const std::string named = "The working file " + path.filename().string() + " in " + folder_.string();
    // Written through, a link would change a file outside the folder (or nothing at all, and the
    // step would say it was saved).
    if (f.kind == NameKind::Other)
      throw WorkingFileError(named + kNotRegularWorkingFile +
                             "; nothing was written. Move it out of the data folder and try again.");
    // A file that is there but cannot be read could not be put back: refuse before writing.
    if (f.kind != NameKind::None && !f.bytes)
      throw WorkingFileError(named + " cannot be read, so it could not be put back if the step failed; nothing was "
                                     "written.");
    // Looked at for every file, made by the step or not: no step leaves one it could not undo.
    if (auto refused = putBackNameRefusal(path)) throw WorkingFileError(*refused);
    entries.push_back({path.filename().string(), f.bytes});
    kept_.push_back({std::move(path), std::move(f.bytes)});
  }
  if (outermost) {
    try {
      journal_ = std::make_unique<FileJournal>(folder_, entries);
    } catch (const JournalError& e) {
      throw WorkingFileError(e.what());
    }
  }
  ++runningSteps()[folderKey(folder_)];
}

WorkingFilesStep::~WorkingFilesStep() {
  if (!committed_) rollback();
  const std::string key = folderKey(folder_);
  if (--runningSteps()[key] <= 0) runningSteps().erase(key);
}

std::vector<const WorkingFilesStep::Kept*> WorkingFilesStep::changedFiles() const {
  std::vector<const Kept*> changed;
  for (const Kept& k : kept_) {
    const NameContents now = contentsAt(k.path);
    const bool same = now.kind == NameKind::None ? !k.bytes : now.bytes && now.bytes == k.bytes;
    if (!same) changed.push_back(&k);
  }
  return changed;
}

void WorkingFilesStep::commit() {
  if (committed_) return;
  if (journal_) {
    std::vector<std::string> changed;
    bool created = false;
    for (const Kept* k : changedFiles()) {
      changed.push_back(k->path.filename().string());
      created = created || !k->bytes;
    }
    try {
      journal_->commit(changed, created);
    } catch (const JournalError& e) {
      throw WorkingFileError(e.what());
    }
    journal_.reset();
  }
  committed_ = true;
  lock_.reset();
}

bool WorkingFilesStep::rollback() {
  if (committed_) return restoreProblem_.empty();
  committed_ = true;
  std::vector<std::string> notBack;
  restoreReasons_.clear();
  putBack_.clear();
  removed_.clear();
  for (const Kept* k : changedFiles()) {
    bool back = false;
    std::string error;
    const std::string name = k->path.filename().string();
    if (!k->bytes) {
      std::error_code ec;
      back = std::filesystem::remove(k->path, ec) || !ec;
      if (!back) error = "it cannot be removed: " + ec.message();
    } else {
      back = replaceFile(k->path, *k->bytes, error);
    }
    if (back) {
      (k->bytes ? putBack_ : removed_).push_back(name);
      continue;
    }
    notBack.push_back(name);
    restoreReasons_ += name + " could not be put back as it was: " + error + ". ";
  }
  restoreProblem_ = joinedNames(notBack);
  if (journal_) {
    // The journal stays while a file is not back: the next step or start puts it back.
    if (restoreProblem_.empty() && syncFolder(folder_)) journal_->discard();
    journal_.reset();
  }
  lock_.reset();
  return restoreProblem_.empty();
}

std::string WorkingFilesStep::rollbackOutcome() const {
  if (restoreProblem_.empty()) return "The working files are as they were before the step.";
  std::string done;
  if (!putBack_.empty()) done += "Put back as they were: " + joinedNames(putBack_) + ". ";
  if (!removed_.empty()) done += "Removed, as the step had made them: " + joinedNames(removed_) + ". ";
  return done + restoreReasons_ +
         "The journal in the data folder keeps the earlier bytes: every step on the working files puts them back "
         "first, and is refused until it can.";
}

void WorkingFilesStep::fail(const std::exception& e) {
  if (rollback()) throw;
  std::string failure = e.what();
  if (!failure.empty() && failure.back() != '.') failure += '.';
  throw WorkingFileError(failure + " " + rollbackOutcome());
}

Playback playBackUnfinishedStep(const std::filesystem::path& folder) {
  const auto running = runningSteps().find(folderKey(folder));
  if (running != runningSteps().end() && running->second > 0) return {};
  // Nor has a longer step of this process (the options run) that holds a journal of the folder.
  if (journalHeldHere(folder)) return {};
  return playBackJournal(folder);
}

std::string playbackTold(const Playback& p) { return p.told(); }

std::string undoUnfinishedStep(const std::filesystem::path& folder) {
  return playbackTold(playBackUnfinishedStep(folder));
}

}  // namespace kv
