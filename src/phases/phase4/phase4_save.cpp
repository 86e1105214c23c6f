#include "phases/phase4/phase4_save.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "data/ways_back.h"
#include "records/construction_save.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

constexpr Rgb kWarningRed{250, 0, 0};

// The run's timetable is kept by day index 0..5; the save reads days 1..6.
TimetableMatrix savedMatrix(const SchoolData& data, const Phase4Run& run) {
  TimetableMatrix m = makeTimetableMatrix();
  const Array3<Integer>& from = run.construction.matricelucru;
  const int rows = std::min(from.hi(1), m.hi(1));
  const int classes = std::min(from.hi(2), m.hi(2));
  for (int d = 1; d <= std::min<int>(data.nrzile, capacity::days); ++d)
    for (int h = 0; h <= rows; ++h)
      for (int c = 0; c <= classes; ++c) m(d, h, c) = from(d - 1, h, c);
  return m;
}

// The lines told in red, what the step's playback undid before the save first, and Enter awaited.
void tell(Screen& screen, const std::string& undone, std::vector<std::string> lines) {
  if (!undone.empty()) lines.insert(lines.begin(), "   " + undone);
  const Rgb before = screen.foreColor();
  screen.setForeColor(kWarningRed);
  screen.pset(200, 6800);
  screen.printWhole(lines);
  screen.setForeColor(before);
  screen.inputBox("Tastati Enter", "", "", 9500, 8300);
}

}  // namespace

void printPhase4Result(const Phase4Run& run, Screen& screen) {
  screen.print({"NEPROGRAMARI : ", run.unplacedMorning(), "+", run.unplacedAfternoon(), "=", run.unplacedTotal()});
  screen.setBusy(false);
}

bool isPhase4SaveYes(const std::string& answer) { return answer == "d" || answer == "D"; }

std::string phase4WayBack() { return wayBack({}, menu::kPhaseFour); }

Phase4SaveOutcome savePhase4(Program& program, const Phase4Run& run, Screen& screen) {
  WorkingFiles wf(program);
  wf.closeAll();
  if (!isPhase4SaveYes(screen.inputBox("Salvati ? (d/n)", "Salvare orar", "N", 9500, 8300)))
    return Phase4SaveOutcome::Declined;

  const TimetableMatrix matrix = savedMatrix(program.data, run);
  ConstructionResult result;
  result.matricelucru = &matrix;
  result.classes = {run.nrclasedi, run.nrclasedupaamiaza};
  result.extendedMorning = run.extinsdi == 1;
  result.extendedAfternoon = run.extinsda == 1;
  result.yesLetter = 'D';
  result.otherYesLetter = 'Y';
  std::string undone;  // what the step's playback undid before the save
  try {
    WorkingFilesStep step(program.folder);
    undone = step.undone();
    // Before anything is written: the continuation was built from the tables as the window read
    // them, and on the timetable as the run read it.
    requireTablesAsRead(program.tablesRead, Withheld::Saved, phase4WayBack());
    step.requireAsRead(run.read);
    try {
      ConstructionSaver(wf).save(program.data, result);
      step.commit();
    } catch (const std::exception& e) {
      wf.closeAll();
      step.fail(e);
    }
  } catch (const std::exception& e) {
    wf.closeAll();
    tell(screen, undone, {"   Orarul NU a fost salvat. " + std::string(e.what()), "   Pentru MENU tastati Enter."});
    return Phase4SaveOutcome::Failed;
  }
  // The window goes once saved: what the playback undid is read first.
  if (!undone.empty()) tell(screen, undone, {"   Orarul a fost salvat.", "   Pentru MENU tastati Enter."});
  program.control.faza1salvata = 1;
  return Phase4SaveOutcome::Saved;
}

}  // namespace kv
