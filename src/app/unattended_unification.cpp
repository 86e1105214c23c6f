/*
 * Runs phases I, II and III in one loop: decideNextRun sets the state, loadTables reads its tables
 * and names the window to open, and the branch for that window runs the phase. The inner loop
 * follows a hand-over from phase II straight to phase III, while the outer one goes back to the
 * sequencer. A failure text ends both, and once they end the files are closed and the saved passes
 * are listed.
 */
#include "app/unattended_unification.h"

#include <exception>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"
#include "app/unattended_screen.h"
#include "phases/phase1/phase1_start.h"
#include "phases/phase1/unification.h"
#include "phases/phase1/unification_step.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3_report.h"

namespace kv {

namespace {

// Phase I hands over to the sequencer once it has saved.
struct SequencerExits : Phase1Exits {
  bool sequencer = false;
  void showMenu() override {}
  void showSequencer() override { sequencer = true; }
};

// The loading chain of the program's `stare`; the window it opens, or "" with the loaders'
// refusals in `problem`.
std::string loadTables(Program& program, std::string& problem) {
  const std::string opened = runHeadlessPass(program, [&](const LoadResult& r) {
    if (!r.ok) problem += r.text();
  });
  // A refusal empties the window name, so the caller's loop runs no phase on tables that were not
  // read whole.
  return problem.empty() ? opened : "";
}

}  // namespace

UnattendedUnification runUnattendedUnification(Program& program, const std::string& version, const std::string& hours,
                                               const std::string& today,
                                               const std::function<void(const std::string&)>& afterStep) {
  const auto stepDone = [&](const char* step) {
    if (afterStep) afterStep(step);
  };
  UnattendedUnification u;
  // One step from its start to its end: no other step lands between two of its passes.
  UnificationStep unification(program);
  if (!unification.held()) {
    u.failure = "the unification did not start: " + unification.refusal();
    return u;
  }
  ControlState& c = program.control;
  startUnification(c);
  for (bool sequencer = true; sequencer && u.failure.empty();) {
    // With 1000 runs listed another turn is still allowed, and that turn can add two, II and then
    // III.
    if (u.runs.size() > 1000) {
      u.failure = "the unification does not end";
      break;
    }
    decideNextRun(c, program.results);
    std::string window = loadTables(program, u.failure);
    // Reset before any window runs, so a turn that opens none, or a phase that does not ask for
    // the sequencer again, ends the outer loop.
    sequencer = false;
    while (!window.empty()) {
      // Each run prints into its own screen, as each opens its own window.
      UnattendedScreen screen;
      if (window == "frmalgoritmf5") {
        u.runs.push_back("I");
        screen.answers({version, hours});
        SequencerExits exits;
        // Both signs are needed: the button's result and the hand-over that SequencerExits
        // recorded.
        if (runStartButton(program, screen, exits) != Phase1End::Saved || !exits.sequencer)
          u.failure = "phase I did not save:\n" + screen.text();
        else
          stepDone("phase I");
        sequencer = true;
        window.clear();
      } else if (window == "frmneprogramari") {
        u.runs.push_back("II " + std::to_string(program.results.modfaza2));
        Phase2Result r;
        try {
          r = runPhase2(program, screen);
        } catch (const std::exception& e) {
          u.failure = std::string("phase II stopped: ") + e.what();
          break;
        }
        stepDone("phase II");
        const Phase2Next next = phase2HandOver(program, r);
        // A hand-over reads the tables again for the new state and stays in the inner loop; any
        // other result leaves it through the empty name.
        window = next == Phase2Next::PhaseIII ? loadTables(program, u.failure) : "";
        sequencer = next == Phase2Next::Sequencer;
      } else if (window == "frmfaza3") {
        u.runs.push_back("III " + std::to_string(program.results.modferestre));
        u.last = runPhase3(program, screen);
        program.files.closeAll();
        window.clear();
        if (u.last.failed) {
          u.failure = "phase III stopped: " + phase3StopReason(u.last, screen);
          break;
        }
        stepDone("phase III");
        // An early end that is no failure is only noted: phase3EndOfPass still runs and decides
        // whether the sequencer goes on.
        if (u.last.end != Phase3End::Walked)
          u.notes.push_back("a phase III pass ended early: " + phase3StopReason(u.last, screen));
        try {
          sequencer = phase3EndOfPass(program, screen, u.last, today) == Phase3Next::Sequencer;
        } catch (const std::exception& e) {
          u.failure = std::string("the variant was not filed in the inventory: ") + e.what();
          break;
        }
        stepDone("inventory");
      } else {
        u.failure = "the unification opened " + window;
        window.clear();
      }
    }
  }
  program.files.closeAll();
  for (const SavedPass& pass : unification.saved()) u.saved.push_back(passWords(pass));
  // The saved passes join the failure text only when there is one, so `failure` stays empty after
  // a run that completed.
  if (const std::string saved = savedBeforeStop(unification.saved()); !u.failure.empty() && !saved.empty())
    u.failure += "\n" + saved;
  return u;
}

}  // namespace kv
