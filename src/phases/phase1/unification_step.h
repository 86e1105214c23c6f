#pragma once
// The unification of phases I, II and III is one step on the data folder: it holds the folder's
// lock from its start (phase I's start in the unification) to its end (the variant filed, or the
// pass that stopped it), so that no other step, in another window or program, lands between two
// of its passes. Each pass still saves as a step of its own inside it (the lock is counted), and
// is noted here, so that a unification that stops part-way can say which passes were saved.
//
// While it lives, it is the program's running unification (Program::unification).

#include <optional>
#include <string>
#include <vector>

#include "data/program.h"
#include "platform/folder_lock.h"
#include "records/grid_layout.h"

namespace kv {

// A pass of the unification that saved the working files.
struct SavedPass {
  int phase = 1;               // 1, 2 or 3
  std::string version;         // phase I's version of execution
  std::optional<Shift> shift;  // the timetable of a phase II or phase III pass
};
SavedPass phase1Pass(const std::string& version);
SavedPass phase2Pass(Shift shift);
// `modferestre`: 3 the morning, 4 the afternoon.
SavedPass phase3Pass(int modferestre);
// As the planner reads it: "phase I (version 5)", "phase II on the morning timetable".
std::string passWords(const SavedPass& pass);

class UnificationStep {
 public:
  // Takes the data folder's lock for a step, without waiting; held() is false, and refusal() says
  // why, when another step runs there or the folder cannot be opened.
  explicit UnificationStep(Program& program);
  ~UnificationStep();
  UnificationStep(const UnificationStep&) = delete;
  UnificationStep& operator=(const UnificationStep&) = delete;

  bool held() const { return lock_.held(); }
  const std::string& refusal() const { return lock_.refusal(); }

  void passSaved(const SavedPass& pass) { saved_.push_back(pass); }
  // The passes saved so far, in their order.
  const std::vector<SavedPass>& saved() const { return saved_; }
  // The planner has been told how the unification ended: its report, or why it stopped and what
  // was saved before.
  void told() { told_ = true; }
  bool wasTold() const { return told_; }

 private:
  Program& program_;
  UnificationStep* outer_;
  FolderLock lock_;
  std::vector<SavedPass> saved_;
  bool told_ = false;
};

// What a unification that stopped part-way tells of the passes saved before, as sentences;
// empty when none was saved. Passes of one phase in a row go together: "7 passes of phase II
// (afternoon, morning, ...)".
std::string savedBeforeStop(const std::vector<SavedPass>& saved);

// Notes a saved pass in the running unification, if there is one.
void unificationPassSaved(Program& program, const SavedPass& pass);
// For the window of a pass that stopped the running unification: adds to `lines` (told in red
// beneath why the pass stopped) the passes saved before, and notes the stop as told. Nothing
// outside a unification, or when nothing was saved.
void tellSavedBeforeStop(Program& program, std::vector<std::string>& lines);

}  // namespace kv
