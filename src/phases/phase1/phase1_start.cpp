#include "phases/phase1/phase1_start.h"

#include <memory>
#include <optional>
#include <string>

#include "phases/phase1/phase1.h"
#include "phases/phase1/unification_step.h"
#include "platform/folder_lock.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

// Why the run may not compute from the school data its window's loading pass read: another
// program changed the tables since. Looked at under the folder's lock, taken for reading, so that
// no other program's step is half done meanwhile (a unification holds it already); none when the
// run may go on.
std::optional<std::string> tablesRefusal(const Program& program) {
  if (program.tablesRead.empty()) return std::nullopt;
  const FolderLock lock(program.folder, LockUse::Read, kReadingWait);
  if (!lock.held()) return lock.busy() ? anotherStepRunning(program.folder) : lock.refusal();
  return program.tablesRead.refusal(Withheld::ComputedOrSaved, phase1WayBack(program));
}

void tellRefusal(Screen& screen, bool unification, const std::string& why) {
  screen.setForeColor({250, 0, 0});
  screen.pset(200, 7000);
  // The planner who clicked "7" started the unification, not phase I alone.
  screen.printWhole({(unification ? "   The unification did not start: " : "   Phase I did not start: ") + why});
  screen.inputBox("Tastati Enter", "", "", 9500, 8300);
}

// The close exit of every run puts the daily limit back, also when something throws.
class MaxoreziGuard {
 public:
  MaxoreziGuard(SchoolData& data, const Phase1Run& run) : data_(data), run_(run), before_(data.maxorezi) {}
  ~MaxoreziGuard() { data_.maxorezi = run_.maxoreziReplaced ? run_.maxorezisalvat : before_; }
  MaxoreziGuard(const MaxoreziGuard&) = delete;
  MaxoreziGuard& operator=(const MaxoreziGuard&) = delete;

 private:
  SchoolData& data_;
  const Phase1Run& run_;
  Integer before_;
};

}  // namespace

void drawProgressFrame(Screen& screen) {
  const Rgb red{255, 0, 0};
  screen.line(3050, 4000, 8050, 4000, red);
  screen.line(8050, 4000, 8050, 4300, red);
  screen.line(3050, 4300, 8050, 4300, red);
  screen.line(3050, 4000, 3050, 4300, red);
}

Phase1End runStartButton(Program& program, Screen& screen, Phase1Exits& exits, ConstructionOptions options) {
  if (const std::optional<std::string> refused = tablesRefusal(program)) {
    tellRefusal(screen, program.control.comasarefaze == 1, *refused);
    exits.showMenu();
    return Phase1End::Stopped;
  }
  ControlState& control = program.control;
  control.pascomasare = 0;
  control.faza2terminata = 0;
  control.startcomasare = 0;
  control.nepcitit = 0;

  // Each run starts from a new run state and a cleared search state.
  auto run = std::make_unique<Phase1Run>();
  auto search = std::make_unique<SearchState>();
  MaxoreziGuard guard(program.data, *run);

  if (runPhase1(program.data, *run, *search, screen, options) == Phase1Outcome::Stopped) {
    exits.showMenu();
    return Phase1End::Stopped;
  }
  PhaseResults& results = program.results;
  results.varianta = run->varianta;
  results.orezifaza1 = run->orezifaza1;
  results.neprogramaridi = static_cast<Integer>(run->neprogramaridi);
  results.neprogramarida = static_cast<Integer>(run->neprogramarida);

  switch (savePhase1(program, *run, screen)) {
    case SaveOutcome::Declined:
      return Phase1End::Declined;
    case SaveOutcome::Failed:
      exits.showMenu();
      return Phase1End::SaveFailed;
    case SaveOutcome::Saved:
      break;
  }
  if (control.comasarefaze == 1) {
    unificationPassSaved(program, phase1Pass(results.varianta));
    control.pascomasare = 0;
    control.faza2terminata = 0;
    control.startcomasare = 1;
    exits.showSequencer();
  } else {
    exits.showMenu();
  }
  return Phase1End::Saved;
}

}  // namespace kv
