/*
 * Turns the school tables and the planner's two answers into the starting values of a run.
 * setUpRun sums the hours still to place, asks its questions, then puts the answered daily limit
 * into the shared SchoolData, so the old value is kept in the run for restoreMaxorezi. The shift
 * marks and the cell totals follow, and the totals fix the step by which progressStep later moves
 * the bar.
 */
#include "phases/phase1/phase1_setup.h"

#include <cmath>
#include <string>

#include "data/field_number.h"
#include "phases/phase1/answer_value.h"
#include "phases/phase1/phase1_checks.h"
#include "platform/print_item.h"

namespace kv {

// None leaves the switch and becomes a single space, not an empty text.
const char* markText(ShiftMark m) {
  switch (m) {
    case ShiftMark::Dida:
      return "dida";
    case ShiftMark::Di:
      return "di";
    case ShiftMark::Da:
      return "da";
    case ShiftMark::None:
      break;
  }
  return " ";
}

namespace {

const std::string kWarning = "Pay attention! Re-introduce the option.";
const std::string kDashes(70, '-');

bool isWholeVersion(double v) { return v >= 1 && v <= 11 && v == std::floor(v); }

}  // namespace

void markInstructorShifts(const SchoolData& data, Phase1Run& run) {
  for (int i = 1; i <= data.nrinstructori; ++i) {
    bool morning = false, afternoon = false;
    for (int c = 1; c <= data.nrcolective; ++c) {
      // Only hours still to place count: a class with 0 left no longer gives its shift to the
      // instructor.
      if (data.repartizareore(i, c) < 1) continue;
      if (isMorningClass(data.programcolective(c))) morning = true;
      if (isAfternoonClass(data.programcolective(c))) afternoon = true;
    }
    run.programinstructori(i) = morning && afternoon ? ShiftMark::Dida
                                : morning            ? ShiftMark::Di
                                : afternoon          ? ShiftMark::Da
                                                     : ShiftMark::None;
  }
}

void setUpRun(SchoolData& data, Phase1Run& run, Screen& screen) {
  // The key starts from the hours each instructor still has to place.
  for (int i = 1; i <= data.nrinstructori; ++i) {
    long s = 0;
    for (int c = 1; c <= data.nrcolective; ++c) s += data.repartizareore(i, c);
    // Added to what the key already holds, so a second call on the same run would count the hours
    // twice.
    run.cheieinstructor(i) += s;
  }
  // The extension rows are not part of the construction's rows.
  data.nrorezi = static_cast<Integer>(data.nroredi + data.nroreda);
  screen.pset(3100, 3050);
  screen.print({"THE EXECUTION OF THE FIRST PHASE IN OF THE TIMETABLE"});
  run.extinsdi = isExtended(data.zonextdi) ? 1 : 0;
  run.extinsda = isExtended(data.zonextda) ? 1 : 0;

  // The version of execution.
  bool refused = false;
  for (;;) {
    run.varianta = screen.inputBox("Enter the version of execution (1 ..... 11)", "", "11", 9500, 8300);
    const double v = answerValue(run.varianta);
    if (isWholeVersion(v)) {
      run.version = static_cast<int>(v);
      break;
    }
    screen.pset(4000, 5000);
    screen.print({kWarning});
    refused = true;
  }
  if (refused) {
    // Goes on the row of the warning, once a valid answer has come.
    screen.pset(3500, 5000);
    screen.print({kDashes});
  }

  // The hours per day per instructor, at least 2 and at most the general data's maximum.
  refused = false;
  double w = 0;
  for (;;) {
    const std::string answer =
        screen.inputBox("Enter number hour day instructor for  phase I\nminimum : 2\nmaximum : value implicita", "",
                        std::to_string(data.maxorezi), 9500, 8300);
    w = answerValue(answer);
    if (w >= 2 && w <= data.maxorezi) break;
    screen.pset(4000, 5400);
    screen.print({kWarning});
    refused = true;
  }
  if (refused) {
    screen.pset(3500, 5400);
    screen.print({kDashes});
  }
  // From here to the end of the run the answer is the daily limit.
  run.orezifaza1 = numberText(w);
  // Must be saved before the limit is overwritten below; the loop above also needs the old value
  // as its maximum.
  run.maxorezisalvat = data.maxorezi;
  run.maxoreziReplaced = true;
  // The answer need not be whole: 3.4 passes the check and gives a daily limit of 3.
  data.maxorezi = static_cast<Integer>(nearestWhole(w));
  screen.setBusy(true);
  markInstructorShifts(data, run);
  // The hour cells to fill and the progress bar.
  run.colectivedi = 0;
  for (int c = 1; c <= data.nrcolective; ++c)
    if (isMorningClass(data.programcolective(c))) ++run.colectivedi;
  // Every class that is not a morning class counts as an afternoon one here.
  run.colectiveda = data.nrcolective - run.colectivedi;
  run.totaloredi = run.colectivedi * data.nrzile * (data.nroredi + run.extinsdi);
  run.totaloreda = run.colectiveda * data.nrzile * (data.nroreda + run.extinsda);
  run.totalore = run.totaloredi + run.totaloreda;
  run.progress.xprogres = 3000;
  // About fifty steps for the whole run: 700 cells give a step of 14, so with the count starting
  // at 0 the first segment comes at the 15th call of progressStep and the next at the 29th.
  run.progress.pasprogres = static_cast<int>(nearestWhole(run.totalore / 50.0));
  run.progress.pragprogres = run.progress.pasprogres;
}

void progressStep(ProgressBar& bar, Screen& screen) {
  ++bar.oreprogres;
  if (bar.oreprogres <= bar.pragprogres) return;
  bar.xprogres += 100;
  // The last segment drawn runs from 7900 to 8000, inside the frame; after it the count and the
  // threshold still advance.
  if (bar.xprogres <= 7950) screen.box(bar.xprogres, 4050, bar.xprogres + 100, 4250, rgb(0, 0, 255), true);
  bar.pragprogres += bar.pasprogres;
}

void restoreMaxorezi(SchoolData& data, const Phase1Run& run) {
  // A run stopped before the second question was answered has saved no limit, so nothing may be
  // written back.
  if (run.maxoreziReplaced) data.maxorezi = run.maxorezisalvat;
}

}  // namespace kv
