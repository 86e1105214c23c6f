#include "records/working_files_step.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <thread>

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

// Bytes of a file as a window's reading compares them: a missing file reads as an empty one.
std::optional<std::string> readingOf(NameContents&& c) {
  if (c.kind == NameKind::None) return std::string();
  return c.kind == NameKind::Regular ? std::move(c.bytes) : std::nullopt;
}

bool inSnapshot(int file) { return static_cast<WorkingFile>(file) != WorkingFile::c; }

// Where a file's identity is unsure and it could not be held (see HeldFile), whether the file this
// process holds open as `opened` stands at the name and holds `bytes`: a file held open keeps its
// identity to itself, so the name leads to it when it shows that identity before and after the
// bytes are read.
bool holdsAtName(const std::filesystem::path& path, const FileIdentity& opened,
                 const std::optional<std::string>& bytes) {
  const Place at = placeOf(path);
  const auto standsThere = [&] { return identityOf(at.folder, at.name.c_str()) == opened; };
  if (!bytes || !standsThere()) return false;
  const NameContents c = contentsAt(at.folder, at.name.c_str());
  return c.bytes && *c.bytes == *bytes && standsThere();
}

}  // namespace

WorkingFilesSnapshot WorkingFilesSnapshot::of(const std::filesystem::path& folder) {
  WorkingFilesSnapshot s;
  for (int i = 0; i < kWorkingFileCount; ++i)
    if (inSnapshot(i)) s.bytes_[i] = readingOf(contentsAt(workingFilePath(folder, static_cast<WorkingFile>(i))));
  s.taken_ = true;
  return s;
}

bool WorkingFilesSnapshot::operator==(const WorkingFilesSnapshot& o) const {
  if (!taken_ || !o.taken_) return false;
  for (int i = 0; i < kWorkingFileCount; ++i)
    if (inSnapshot(i) && (!bytes_[i] || !o.bytes_[i] || *bytes_[i] != *o.bytes_[i])) return false;
  return true;
}

const std::string* WorkingFilesSnapshot::bytesOf(WorkingFile f) const {
  const auto& b = bytes_[static_cast<std::size_t>(f)];
  return taken_ && inSnapshot(static_cast<int>(f)) && b ? &*b : nullptr;
}

std::string changedSinceRead(std::string_view wayOut) {
  return "The timetable was changed by another step (in another kvartelo window or program) since this window "
         "read it; nothing was saved. " +
         std::string(wayOut);
}

void requireTablesAsRead(const TablesAsRead& read, Withheld withheld, const std::string& wayBack,
                         const std::string& undone) {
  if (const std::optional<std::string> refused = read.refusal(withheld, wayBack))
    throw WorkingFileError(undone.empty() ? *refused : undone + " " + *refused);
}

WorkingFileRead::WorkingFileRead(WorkingFiles& wf, WorkingFile f, bool sameBytes) : file_(f), sameBytes_(sameBytes) {
  const std::filesystem::path path = workingFilePath(wf.program().folder, f);
  if (const int n = wf.number(f)) identity_ = wf.program().files.file(n).identity();
  // The file at the name is the one read when it shows its identity: the opening holds it still.
  if (identity_ && !identity_->sure())
    if (HeldFile held = HeldFile::at(path); held.identity() == identity_) held_ = std::move(held);
  bytes_ = contentsAt(path).bytes;
}

std::optional<std::string> WorkingFileRead::openToStore(WorkingFiles& wf) const {
  const std::filesystem::path& folder = wf.program().folder;
  const std::filesystem::path path = workingFilePath(folder, file_);
  const std::string name = workingFileInfo(file_).name;
  const std::string by = "another step (an import of a school, say, in another kvartelo window or program)";
  const std::string replaced = name + " in the data folder " + folder.string() +
                               " is no longer the file that was read: " + by + " put another one in its place";
  // Looked at before anything opens it: an opening would make a file at the name.
  const Place at = placeOf(path);
  if (kindAt(at.folder, at.name.c_str()) == NameKind::None)
    return name + " is no longer in the data folder " + folder.string() + ": " + by +
           " moved it away since it was read";
  // Held until the opening below is made, so that the opening is known for this file or one this
  // process put over it.
  const HeldFile now = HeldFile::at(at.folder, at.name.c_str());
  if (!identity_ || !now.identity()) return replaced;
  const bool same = held_.identity() ? putHereOver(*now.identity(), held_) : putHereOver(*now.identity(), *identity_);
  // Another program's file (a playback of its step put one back): the same file to the planner
  // only while it holds the bytes read. Where the file read could not be told apart (its identity
  // unsure, and it was not held), the bytes tell.
  std::optional<std::string> standing;  // the bytes at the name, where they were read
  if (!same || sameBytes_) {
    standing = contentsAt(path).bytes;
    if (!bytes_ || !standing || *standing != *bytes_)
      return same ? name + " in the data folder " + folder.string() +
                        " was changed by another step (in another kvartelo window or program) since it was read"
                  : replaced;
  }
  // Where the file at the name could not be held either, the opening is its file while it holds its
  // bytes at the name.
  if (!now.certain() && !standing) standing = contentsAt(path).bytes;
  wf.close(file_);
  wf.open(file_);
  // The opening gives a file with a second name one of its own: this process's, over the one taken.
  const std::optional<FileIdentity> opened = wf.program().files.file(wf.number(file_)).identity();
  if (!opened || !(putHereOver(*opened, now) || (!now.certain() && holdsAtName(path, *opened, standing)))) {
    wf.close(file_);
    return replaced;
  }
  return std::nullopt;
}

WorkingFilesStep::WorkingFilesStep(std::filesystem::path folder) : folder_(std::move(folder)) {
  const bool outermost = runningSteps()[folderName(folder_)] == 0;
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
  ++runningSteps()[folderName(folder_)];
}

WorkingFilesStep::~WorkingFilesStep() {
  if (!committed_) rollback();
  const std::string key = folderName(folder_);
  if (--runningSteps()[key] <= 0) runningSteps().erase(key);
}

std::vector<const WorkingFilesStep::Kept*> WorkingFilesStep::changedFiles(WorkingFilesSnapshot* after) const {
  std::vector<const Kept*> changed;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    const Kept& k = kept_[i];
    NameContents now = contentsAt(k.path);
    const bool same = now.kind == NameKind::None ? !k.bytes : now.bytes && now.bytes == k.bytes;
    if (!same) changed.push_back(&k);
    if (after) after->bytes_[i] = readingOf(std::move(now));
  }
  if (after) after->taken_ = true;
  return changed;
}

WorkingFilesSnapshot WorkingFilesStep::found() const {
  WorkingFilesSnapshot s;
  for (std::size_t i = 0; i < kept_.size(); ++i) s.bytes_[i] = kept_[i].bytes.value_or(std::string());
  s.taken_ = true;
  return s;
}

void WorkingFilesStep::requireAsRead(const WorkingFilesSnapshot& read) const {
  if (!(found() == read)) throw WorkingFileError(changedSinceRead());
}

void WorkingFilesStep::commit() {
  if (committed_) return;
  if (journal_) {
    std::vector<std::string> changed;
    bool created = false;
    for (const Kept* k : changedFiles(&after_)) {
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
      // In the folder that was locked, whatever stands at its path now.
      const Place at = placeOf(k->path);
      back = ::unlinkat(at.folder, at.name.c_str(), 0) == 0 || errno == ENOENT;
      if (!back) error = std::string("it cannot be removed: ") + std::strerror(errno);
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
  const auto running = runningSteps().find(folderName(folder));
  if (running != runningSteps().end() && running->second > 0) return {};
  // Nor has a longer step of this process (the options run) that holds a journal of the folder.
  if (journalHeldHere(folder)) return {};
  return playBackJournal(folder);
}

std::string playbackTold(const Playback& p) { return p.told(); }

WorkingFilesReading::WorkingFilesReading(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  const auto left = [&] {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
  };
  // A step of this process running on the folder: its journal is its own, and it holds the lock.
  const auto ownStep = [&] {
    const auto running = runningSteps().find(folderName(folder));
    return (running != runningSteps().end() && running->second > 0) || journalHeldHere(folder);
  };
  constexpr int kTries = 5;
  for (int tries = 0; tries < kTries; ++tries) {
    // A journal left by a killed step is played back first, under the lock taken for a step.
    Playback p = playBackUnfinishedStep(folder);
    while (p.busy && left().count() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      p = playBackUnfinishedStep(folder);
    }
    if (p.busy) {
      busy_ = true;
      refusal_ = anotherStepWhileReading(folder);
      return;
    }
    if (const auto refused = p.refusal()) {
      refusal_ = *refused;
      return;
    }
    if (const std::string told = p.told(); !told.empty()) undone_ += (undone_.empty() ? "" : " ") + told;
    lock_ = std::make_unique<FolderLock>(folder, LockUse::Read, left());
    if (!lock_->held()) {
      busy_ = lock_->busy();
      refusal_ = busy_ ? anotherStepWhileReading(folder) : lock_->problem();
      lock_.reset();
      return;
    }
    // A step that began after the playback and was killed before this lock left its journal.
    if (kindAt(folder / kJournalName) == NameKind::None || ownStep()) return;
    lock_.reset();
  }
  busy_ = true;
  refusal_ = anotherStepWhileReading(folder);
}

WorkingFilesReading::~WorkingFilesReading() = default;

void WorkingFilesReading::release() { lock_.reset(); }

std::string undoUnfinishedStep(const std::filesystem::path& folder) {
  return playbackTold(playBackUnfinishedStep(folder));
}

}  // namespace kv
