#include "phases/phase1/phase1_save.h"

#include <algorithm>
#include <exception>
#include <optional>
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
TimetableMatrix savedMatrix(const SchoolData& data, const Phase1Run& run) {
  TimetableMatrix m = makeTimetableMatrix();
  const int rows = run.matricelucru.hi(1);
  const int classes = std::min(run.matricelucru.hi(2), m.hi(2));
  for (int d = 1; d <= data.nrzile; ++d)
    for (int h = 0; h <= rows; ++h)
      for (int c = 0; c <= classes; ++c) m(d, h, c) = run.matricelucru(d - 1, h, c);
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

void reportFailure(Screen& screen, const std::string& undone, const std::string& reason,
                   const std::string& notRestored) {
  tell(screen, undone,
       {"   The timetable was NOT saved. " + reason,
        notRestored.empty() ? "   The working files are as they were before the save."
                            : "   These working files could not be put back as they were: " + notRestored + ".",
        "   For the MENU press Enter."});
}

}  // namespace

bool isSaveYes(const std::string& answer) { return answer == "Y" || answer == "y"; }

std::string phase1WayBack(const Program& program) {
  return wayBack({}, program.control.comasarefaze == 1 ? menu::kUnification : menu::kPhaseOne);
}

SaveOutcome savePhase1(Program& program, const Phase1Run& run, Screen& screen) {
  WorkingFiles wf(program);
  wf.closeAll();
  if (program.control.comasarefaze != 1 &&
      !isSaveYes(screen.inputBox(" Save?  (Y/N)", "Save timetable", "N", 8300, 9500)))
    return SaveOutcome::Declined;

  const TimetableMatrix matrix = savedMatrix(program.data, run);
  NepValues nep;
  nep.neprogramaridi = static_cast<Integer>(run.neprogramaridi);
  nep.neprogramarida = static_cast<Integer>(run.neprogramarida);
  nep.orezifaza1 = run.orezifaza1;
  ConstructionResult result;
  result.matricelucru = &matrix;
  result.classes = {run.numarcolectivedi, run.numarcolectiveda};
  result.extendedMorning = run.extinsdi == 1;
  result.extendedAfternoon = run.extinsda == 1;
  result.yesLetter = 'Y';
  result.nep = &nep;
  // The ten files change together or not at all: a failure puts back the ones already written.
  std::optional<WorkingFilesStep> step;
  try {
    step.emplace(program.folder);
    // Before anything is written: the timetable was built from the tables as the window read them.
    requireTablesAsRead(program.tablesRead, Withheld::Saved, phase1WayBack(program));
    ConstructionSaver(wf).save(program.data, result);
    step->commit();
  } catch (const std::exception& e) {
    wf.closeAll();
    std::string notRestored;
    if (step && !step->rollback()) notRestored = step->restoreProblem();
    reportFailure(screen, step ? step->undone() : std::string(), e.what(), notRestored);
    return SaveOutcome::Failed;
  }
  // The window goes once saved: what the playback undid is read first.
  if (!step->undone().empty()) tell(screen, step->undone(), {"   The timetable was saved.", "   Press Enter."});
  program.control.faza1salvata = 1;
  return SaveOutcome::Saved;
}

}  // namespace kv
