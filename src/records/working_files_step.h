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
  // Keeps the bytes of every working file of `folder` as they are now.
  explicit WorkingFilesStep(std::filesystem::path folder);
  ~WorkingFilesStep();
  WorkingFilesStep(const WorkingFilesStep&) = delete;
  WorkingFilesStep& operator=(const WorkingFilesStep&) = delete;

  // The step got through: its files stay.
  void commit() { committed_ = true; }
  // Puts every working file back as it was kept; returns false when one of them could not be
  // written back. Called by the destructor when the step did not commit.
  bool rollback();

 private:
  struct Kept {
    std::filesystem::path path;
    std::optional<std::string> bytes;  // none: the file did not exist
  };
  std::vector<Kept> kept_;
  bool committed_ = false;
};

}  // namespace kv
