#pragma once
// A step that writes working files changes them as a set: the files as they stood before the step
// are kept, and unless the step commits, every one of them is put back (and the files the step
// created are removed) when the guard goes, so a save that fails part-way never leaves a folder
// that mixes two timetables.
//
//   WorkingFilesStep step(folder);
//   ... write L.txt, V.txt, ... (a failure throws) ...
//   step.commit();

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class WorkingFilesStep {
 public:
  // Keeps the bytes of every working file of `folder` as they are now. Throws WorkingFileError
  // when a working file exists but cannot be read (it could not be put back), before anything
  // is written. Something other than a file under a working file's name (a folder, say) is
  // left alone: no step can write it.
  explicit WorkingFilesStep(std::filesystem::path folder);
  ~WorkingFilesStep();
  WorkingFilesStep(const WorkingFilesStep&) = delete;
  WorkingFilesStep& operator=(const WorkingFilesStep&) = delete;

  // The step got through: its files stay.
  void commit() { committed_ = true; }
  // Puts every working file back as it was kept; returns false when one of them could not be
  // written back (restoreProblem() names it). Files are rewritten in place, so openings still
  // held read the kept bytes; a file the step created is removed, so close its openings first. Called by the destructor
  // when the step did not commit; a second call does nothing.
  bool rollback();
  // The files that could not be put back by the rollback, named for the planner; empty when
  // every file is as it was.
  const std::string& restoreProblem() const { return restoreProblem_; }

 private:
  struct Kept {
    std::filesystem::path path;
    std::optional<std::string> bytes;  // none: the file did not exist
    bool leaveAlone = false;           // not a file: never written, never put back
  };
  std::vector<Kept> kept_;
  bool committed_ = false;
  std::string restoreProblem_;
};

}  // namespace kv
